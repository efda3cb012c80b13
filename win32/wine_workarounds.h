#pragma once
// What the window does differently under Wine, all in one place. Wine maps
// each top-level window to an X window that the X window manager sizes and
// stacks itself; where that differs from Windows, the form and the shell ask
// here. On Windows (and under Wine with TYREHEIGHT_AS_ON_WINDOWS=1, which the
// tests use to exercise the Windows path) every function below does nothing
// beyond what Windows itself does.

#include <windows.h>

namespace wine {

// True when running under Wine (ntdll exports wine_get_version) and not told
// to behave as on Windows. Decided once, on the first call.
bool Active();

// The form's window procedure hands each message here first. True when a
// workaround has dealt with it; `result` is then the message's result.
// `outer` is the form's fixed outer size.
bool FormMessage(HWND form, UINT message, WPARAM wParam, LPARAM lParam, SIZE outer,
                 LRESULT& result);

// The show command the main window is first shown with, for the one the
// process was started with.
int MainWindowShowCommand(int showCommand);

// After SetWindowPos(HWND_NOTOPMOST) on the owned `window`: makes sure it
// really left the topmost band.
void LeaveTopmostBand(HWND window);

}  // namespace wine
