#pragma once
// The window icon's pixels, made at build time by qt/tools/draw_icons.cpp.

namespace art {

struct DrawnIcon {
    int size;            // pixels square
    bool grey;           // every pixel opaque grey: a byte each, rows padded to 32 bits;
                         // else ARGB32 values (QRgb)
    const void* pixels;  // row by row
};

// One for each size qt/CMakeLists.txt has draw_icons draw (those icon.h
// lists), smallest first.
extern const DrawnIcon kDrawnIcons[8];

}  // namespace art
