#pragma once
// What the window relies on in the generated control table (form_table.h),
// checked when the program is compiled.

#include "form_table.h"

#include <iterator>
#include <string_view>

namespace form {

// Accessible names come from the labels the standard way: a label is the
// window right before the control it names in the z-order.
constexpr bool LabelsPrecedeTheirControls() {
    constexpr std::size_t count = std::size(kControls);
    for (std::size_t i = 0; i < count; ++i) {
        const char* named = kControls[i].labelFor;
        if (named && (i + 1 == count || std::string_view(kControls[i + 1].name) != named))
            return false;
    }
    return true;
}
static_assert(LabelsPrecedeTheirControls(), "form_table.py must put each label before its control");

// Tab follows the z-order, so the table must list each page's tab stops (the
// boxes and the button) in their tab order, all after the tab strip, and
// nothing else may be one.
constexpr bool CreationOrderIsTabOrder() {
    int last = kTabControlTabOrder;
    int page = -1;
    for (const Control& c : kControls) {
        const bool tabStop = c.kind == Kind::Edit || c.kind == Kind::Button;
        if (tabStop != (c.tabOrder >= 0)) return false;
        if (c.page != page) {
            page = c.page;
            last = kTabControlTabOrder;
        }
        if (tabStop) {
            if (c.tabOrder <= last) return false;
            last = c.tabOrder;
        }
    }
    return kTabControlTabOrder >= 0;
}
static_assert(CreationOrderIsTabOrder(), "form_table.py must create the tab stops in tab order");

}  // namespace form
