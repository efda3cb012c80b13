/*
 * Computes window positions from plain integer rectangles, without asking the system for anything.
 * CentredPlace centres the window on the box that BoundingRect puts around the monitors, lets
 * WhollyCovered judge that spot and falls back to the primary monitor. PlaceOnArea works apart
 * from these and clamps a wanted position to one area. The bounding box and the covering test add
 * edges in long long, since a position plus a length can exceed int.
 */
#include "rules/placement.h"

#include <algorithm>
#include <vector>

namespace rules {
namespace {

// A window larger than the area gives a negative half difference, which is raised to 0, so it
// starts at the area's corner.
Point CentredIn(Size outer, Rect area) {
    return {area.x + std::max(0, (area.width - outer.width) / 2),
            area.y + std::max(0, (area.height - outer.height) / 2)};
}

// Right and bottom edges are exclusive, so adjoining monitors do not share the points on their
// seam.
bool Contains(Rect r, long long x2, long long y2) {
    // (x2, y2) is a point in doubled coordinates, so that a cell's centre is whole.
    return x2 >= 2LL * r.x && x2 < 2LL * (static_cast<long long>(r.x) + r.width) &&
           y2 >= 2LL * r.y && y2 < 2LL * (static_cast<long long>(r.y) + r.height);
}

}  // namespace

Rect BoundingRect(std::span<const Rect> rects) {
    Rect box;
    bool any = false;
    long long right = 0;
    long long bottom = 0;
    for (const Rect& r : rects) {
        if (r.Empty()) continue;
        const long long rRight = static_cast<long long>(r.x) + r.width;
        const long long rBottom = static_cast<long long>(r.y) + r.height;
        // The first non-empty rectangle sets the box; starting from the zeros would pull the
        // origin into it.
        if (!any) {
            box.x = r.x, box.y = r.y, right = rRight, bottom = rBottom;
            any = true;
            continue;
        }
        box.x = std::min(box.x, r.x);
        box.y = std::min(box.y, r.y);
        right = std::max(right, rRight);
        bottom = std::max(bottom, rBottom);
    }
    if (any) {
        box.width = static_cast<int>(right - box.x);
        box.height = static_cast<int>(bottom - box.y);
    }
    return box;
}

bool WhollyCovered(Rect rect, std::span<const Rect> monitors) {
    if (rect.Empty()) return true;
    // The monitors' edges cut `rect` into cells, each either wholly on a
    // monitor or wholly off all of them: testing each cell's centre decides.
    const long long left = rect.x;
    const long long top = rect.y;
    const long long right = left + rect.width;
    const long long bottom = top + rect.height;
    std::vector<long long> xs{left, right};
    std::vector<long long> ys{top, bottom};
    for (const Rect& m : monitors) {
        if (m.Empty()) continue;
        for (const long long x :
             {static_cast<long long>(m.x), static_cast<long long>(m.x) + m.width})
            if (x > left && x < right) xs.push_back(x);
        for (const long long y :
             {static_cast<long long>(m.y), static_cast<long long>(m.y) + m.height})
            if (y > top && y < bottom) ys.push_back(y);
    }
    // unique drops only neighbouring equals, hence the sort. For x from 1800 to 2100 and monitors
    // meeting at 1920, that edge is pushed twice and the list ends as 1800, 1920, 2100: two
    // columns to test.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            // The sum of two edges is twice their midpoint, the doubled form Contains takes: 1800
            // + 1920 = 3720 stands for 1860.
            const long long cx = xs[i] + xs[i + 1];
            const long long cy = ys[j] + ys[j + 1];
            const bool on = std::any_of(monitors.begin(), monitors.end(), [&](const Rect& m) {
                return !m.Empty() && Contains(m, cx, cy);
            });
            if (!on) return false;
        }
    }
    return true;
}

Point CentredPlace(Size outer, std::span<const Rect> monitors, Rect primary) {
    const Point centred = CentredIn(outer, BoundingRect(monitors));
    if (WhollyCovered({centred.x, centred.y, outer.width, outer.height}, monitors)) return centred;
    return CentredIn(outer, primary);
}

Point PlaceOnArea(Size outer, Point centre, Rect area) {
    const auto onto = [](int wanted, int start, int length, int span) {
        // max comes last so that the start wins. On an area from 0 to 1000, a box 300 wide wanted
        // at 800 goes to 700; one 1200 wide gets -200 from min and then 0.
        return std::max(start, std::min(wanted, start + length - span));
    };
    return {onto(centre.x - outer.width / 2, area.x, area.width, outer.width),
            onto(centre.y - outer.height / 2, area.y, area.height, outer.height)};
}

}  // namespace rules
