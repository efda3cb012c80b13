#pragma once
// The window's font and art: what Form1 and the application object show.

#include <QFont>
#include <QIcon>

namespace art {

// "MS Sans Serif" at 11 pixels, or the desktop's sans-serif where it is missing.
QFont FormFont();

// The application and window icon, at each size a desktop asks for: 16, 22,
// 24, 32, 48, 64, 128 and 256 pixels, so that title bars and task bars, scaled
// or not, get a sharp wheel. 32 is the 16-colour picture resources/wheel-32.png;
// the others are the drawing resources/wheel.svg. Both were decoded at build
// time (qt/tools/draw_icons.cpp): nothing is read or drawn at start-up. The window
// system is offered the sizes up to 128 pixels.
QIcon ApplicationIcon();

// The about picture, decoded when the about page is first shown (by Qt's JPEG
// plugin, the one its suffix names).
inline constexpr char kPicturePath[] = ":/tyreheight/tyre.jpg";

}  // namespace art
