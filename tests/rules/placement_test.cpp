// The main window's place on one or several monitors.

#include "rules/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rules::Point;
using rules::Rect;
using rules::Size;

// primary is an index into monitors, so a case needs at least one monitor.
struct PlaceCase {
    const char* name;
    Size outer;
    std::vector<Rect> monitors;
    int primary;
    Point place;
};

TEST(Placement, CentredPlace) {
    const Size window{443, 198};
    // The place is centred on the rectangle around all monitors, halves rounded down: two of 1280
    // side by side give (2560 - 443) / 2 = 1058, whichever is primary. If the window would not lie
    // wholly on monitors there, the primary's centre is used: in the "partly off" case it would
    // reach down to 413 + 198 = 611 on a monitor 600 high, so x becomes (1280 - 443) / 2 = 418. A
    // window larger than the desktop starts at its corner, not at a negative place.
    const PlaceCase cases[] = {
        {"one monitor", window, {{0, 0, 1920, 1080}}, 0, {738, 441}},
        {"second monitor to the right, straddles the seam",
         window,
         {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}},
         0,
         {1058, 413}},
        {"primary on the right",
         window,
         {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}},
         1,
         {1058, 413}},
        {"desktop starting left of the primary",
         window,
         {{-1280, 0, 1280, 1024}, {0, 0, 1280, 1024}},
         1,
         {-222, 413}},
        {"desktop starting above the primary",
         window,
         {{0, 0, 1280, 1024}, {0, -1024, 1280, 1024}},
         0,
         {418, -99}},
        {"monitors of different heights",
         window,
         {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
         0,
         {1378, 441}},
        {"centre off every monitor: primary's centre instead",
         window,
         {{0, 0, 1920, 1080}, {1920, 1080, 1920, 1080}},
         1,
         {2658, 1521}},
        {"centre partly off: primary's centre instead",
         window,
         {{0, 0, 1280, 1024}, {1280, 0, 1280, 600}},
         0,
         {418, 413}},
        {"window larger than the desktop", {3000, 1200}, {{0, 0, 1920, 1080}}, 0, {0, 0}},
        {"the main window's outer size on 1280x1024",
         {449, 204},
         {{0, 0, 1280, 1024}},
         0,
         {415, 410}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::CentredPlace(c.outer, c.monitors, c.monitors[c.primary]), c.place);
    }
}

struct CoverCase {
    const char* name;
    Rect rect;
    std::vector<Rect> monitors;
    bool covered;
};

TEST(Placement, PlaceOnArea) {
    const Rect screen{0, 0, 640, 480};
    // The window is first centred, then moved onto the area. With width 640 and centre 540 it
    // would start at 540 - 320 = 220 and end at 860, so it is pushed left to 0. When it cannot
    // fit, the top-left corner wins over the bottom-right. The last case shows that the limits are
    // the area's own edges: 1300 - 200 = 1100 becomes 1280, and 100 - 75 = 25 becomes 30.
    const struct {
        const char* name;
        Size outer;
        Point centre;
        Rect area;
        Point place;
    } cases[] = {
        {"fits where centred", {200, 100}, {320, 240}, screen, {220, 190}},
        {"odd size: the extra pixel right and below", {201, 101}, {320, 240}, screen, {220, 190}},
        {"off the right edge: pushed left", {640, 121}, {540, 240}, screen, {0, 180}},
        {"off the left and top edges", {300, 200}, {10, 10}, screen, {0, 0}},
        {"off the bottom edge", {300, 200}, {320, 470}, screen, {170, 280}},
        {"as large as the area", {640, 480}, {100, 100}, screen, {0, 0}},
        {"larger than the area: its top-left corner on it", {700, 500}, {320, 240}, screen, {0, 0}},
        {"area not at the origin (a panel, a second monitor)",
         {400, 150},
         {1300, 100},
         {1280, 30, 1024, 738},
         {1280, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::PlaceOnArea(c.outer, c.centre, c.area), c.place);
    }
}

TEST(Placement, WhollyCovered) {
    // Right and bottom edges are exclusive: 1821 + 100 = 1921 is one pixel too far on a width of
    // 1920. A single missing column counts, as the gap at x = 1280 shows. Overlapping monitors
    // must not be counted twice, so adding up the shared areas would not do: there it gives widths
    // of 500 + 800 for a rectangle 800 wide. An empty rectangle has no pixel to leave uncovered,
    // so it passes wherever it lies.
    const CoverCase cases[] = {
        {"inside one", {10, 10, 100, 100}, {{0, 0, 1920, 1080}}, true},
        {"exactly one", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, true},
        {"one pixel over the right edge", {1821, 10, 100, 100}, {{0, 0, 1920, 1080}}, false},
        {"one pixel over the top edge", {10, -1, 100, 100}, {{0, 0, 1920, 1080}}, false},
        {"across a seam", {1200, 10, 160, 100}, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, true},
        {"across a seam with a gap of one column",
         {1200, 10, 160, 100},
         {{0, 0, 1280, 1024}, {1281, 0, 1280, 1024}},
         false},
        {"into the notch beside a shorter monitor",
         {1200, 550, 160, 100},
         {{0, 0, 1280, 1024}, {1280, 0, 1280, 600}},
         false},
        {"overlapping monitors",
         {500, 100, 800, 100},
         {{0, 0, 1000, 768}, {400, 0, 1000, 768}},
         true},
        {"four monitors, the corner where they meet",
         {900, 700, 200, 200},
         {{0, 0, 1000, 800}, {1000, 0, 1000, 800}, {0, 800, 1000, 800}, {1000, 800, 1000, 800}},
         true},
        {"three of four monitors",
         {900, 700, 200, 200},
         {{0, 0, 1000, 800}, {1000, 0, 1000, 800}, {0, 800, 1000, 800}},
         false},
        {"no monitors", {0, 0, 10, 10}, {}, false},
        {"an empty rectangle", {5000, 5000, 0, 10}, {{0, 0, 10, 10}}, true},
        {"empty monitors cover nothing", {0, 0, 10, 10}, {{0, 0, 0, 100}, {0, 0, 100, 0}}, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::WhollyCovered(c.rect, c.monitors), c.covered);
    }
}

TEST(Placement, BoundingRect) {
    // No monitors give the default rectangle.
    EXPECT_EQ(rules::BoundingRect(std::vector<Rect>{}), Rect{});
    // Left and top are the smallest, right and bottom the largest: x runs from -1280 to 1920,
    // which is 3200, and y from -100 to 1024, which is 1124.
    EXPECT_EQ(rules::BoundingRect(std::vector<Rect>{{-1280, 0, 1280, 1024}, {0, -100, 1920, 1080}}),
              (Rect{-1280, -100, 3200, 1124}));
    // An empty rectangle is left out altogether; if its corner counted, the result would start at
    // 5,5 and be 35 by 55.
    EXPECT_EQ(rules::BoundingRect(std::vector<Rect>{{5, 5, 0, 0}, {10, 20, 30, 40}}),
              (Rect{10, 20, 30, 40}));
}

}  // namespace
