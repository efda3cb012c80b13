#pragma once
// Opening the main window centred on the desktop, frame included.

#include "rules/dispatch.h"

class QWidget;

namespace shell {

// Moves the not yet shown `window` to rules::CentredPlace on Qt's screens,
// and once more when the window manager's frame becomes known, so that the
// frame ends up centred. The second move runs in an event handler, through
// `dispatch`.
void PlaceCentred(QWidget& window, rules::Dispatcher dispatch);

}  // namespace shell
