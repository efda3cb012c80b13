#pragma once
// The wheel: the application's and the window's icon.

#include <QIcon>

namespace art {

// The application and window icon, at each size a desktop asks for: 16, 22,
// 24, 32, 48, 64, 128 and 256 pixels, so that title bars and task bars, scaled
// or not, get a sharp wheel. 32 is the 16-colour picture resources/wheel-32.png;
// the others are the drawing resources/wheel.svg. Both were decoded at build
// time (qt/tools/draw_icons.cpp): nothing is read or drawn at start-up. The window
// system is offered the sizes up to 128 pixels.
QIcon ApplicationIcon();

}  // namespace art
