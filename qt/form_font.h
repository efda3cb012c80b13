#pragma once
// The form's font, which Form1 and every control on it are created with.

#include <QFont>

namespace art {

// "MS Sans Serif" at 11 pixels, or the desktop's sans-serif where it is missing.
QFont FormFont();

}  // namespace art
