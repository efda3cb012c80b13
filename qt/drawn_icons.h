#pragma once
// The window icon's pixels, made at build time by qt/tools/draw_icons.cpp.

namespace art {

struct DrawnIcon {
    int size;                    // pixels square
    const unsigned int* pixels;  // size * size ARGB32 values (QRgb), row by row
};

// One for each of kIconSizes (art.h), in that order.
extern const DrawnIcon kDrawnIcons[8];

}  // namespace art
