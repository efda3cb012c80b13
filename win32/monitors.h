#pragma once
// The monitors as the system reports them.

#include "rules/placement.h"

#include <windows.h>

#include <vector>

// GetMonitorInfoW of `monitor`: its rectangle and work area; all zero when
// the system cannot say.
MONITORINFO MonitorInfoOf(HMONITOR monitor);

// Every monitor's rectangle on the virtual screen, and the primary one's.
struct MonitorLayout {
    std::vector<rules::Rect> monitors;
    rules::Rect primary;
};
MonitorLayout ReadMonitorLayout();
