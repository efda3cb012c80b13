#pragma once
// The about page's picture, embedded in the program (qt/CMakeLists.txt).

namespace art {

// Decoded when the about page is first shown (by Qt's JPEG plugin, the one
// its suffix names).
inline constexpr char kPicturePath[] = ":/tyreheight/tyre.jpg";

}  // namespace art
