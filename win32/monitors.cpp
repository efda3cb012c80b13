#include "monitors.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& layout = *reinterpret_cast<MonitorLayout*>(data);
    const MONITORINFO info = MonitorInfoOf(monitor);
    const RECT& r = info.rcMonitor;
    const rules::Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (rect.Empty()) return TRUE;
    layout.monitors.push_back(rect);
    if (info.dwFlags & MONITORINFOF_PRIMARY) layout.primary = rect;
    return TRUE;
}

}  // namespace

MONITORINFO MonitorInfoOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        info = {};
        info.cbSize = sizeof info;
    }
    return info;
}

MonitorLayout ReadMonitorLayout() {
    MonitorLayout layout;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&layout));
    return layout;
}
