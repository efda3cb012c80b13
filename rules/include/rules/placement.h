#pragma once
// Where the main window opens, given the monitors.

#include <span>

namespace rules {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, width, height; an empty rectangle has no width or no height.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle holding every non-empty one of `rects`; empty if none.
Rect BoundingRect(std::span<const Rect> rects);

// True when every pixel of `rect` lies on at least one of `monitors`. An empty
// rectangle is covered.
bool WhollyCovered(Rect rect, std::span<const Rect> monitors);

// Where a window of outer size `outer` goes: centred on the virtual desktop
// (the bounding rectangle of `monitors`), measured from its top-left corner
// and never left of or above it (the offsets are raised to 0); if that place is
// not wholly on monitors, centred on `primary` by the same rule.
Point CentredPlace(Size outer, std::span<const Rect> monitors, Rect primary);

// Where a box of outer size `outer` goes to lie on `area` (the screen's
// available part): centred on `centre` (its owner's centre), then pushed onto
// the area. A box larger than the area keeps its top or left edge on it.
Point PlaceOnArea(Size outer, Point centre, Rect area);

}  // namespace rules
