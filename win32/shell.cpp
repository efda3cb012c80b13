#include "shell.h"

#include "Unit3.h"
#include "application.h"
#include "base_window.h"
#include "monitors.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "wine_workarounds.h"

#include "rules/dispatch.h"
#include "rules/error_text.h"
#include "rules/separator.h"
#include "rules/title.h"

#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

void Dispatch(const rules::Handler& handler) noexcept;

Application* application = nullptr;
TForm1* mainForm = nullptr;

// The hidden window, while it exists.
HWND ApplicationWindow() { return application ? application->Handle() : nullptr; }

// The main window while it exists, else null.
HWND MainWindow() { return mainForm ? mainForm->Handle() : nullptr; }

// The title Run derived; the caption of the hidden window and of every error
// box.
std::wstring& TitleStorage() {
    static std::wstring title;
    return title;
}
const std::wstring& ApplicationTitle() { return TitleStorage(); }

struct Disabled {
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
    auto* disabled = reinterpret_cast<Disabled*>(data);
    if (window != ApplicationWindow() && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->windows.push_back(window);
    }
    return TRUE;
}

// rules::TitleFromPath of this executable's path, lower-cased by CharLowerBuffW.
std::wstring TitleOfThisExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto lower = [](std::u16string_view text) {
        std::wstring copy(reinterpret_cast<const wchar_t*>(text.data()), text.size());
        if (!copy.empty()) CharLowerBuffW(copy.data(), static_cast<DWORD>(copy.size()));
        return ToU16(copy);
    };
    return ToWide(rules::TitleFromPath(ToU16(path), rules::kWindowsSeparators, lower));
}

// A minimised start minimises the whole application (see Run).
bool StartsMinimised(int showCommand) {
    return showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ||
           showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
}

// The show command the main window is first shown with, from the one the
// process was given: maximised as asked (within its size limits, see
// TForm1), a minimised start shows it without activation while the hidden
// window is minimised instead, a hidden one shows it normally.
int MainWindowShowCommand(int showCommand) {
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
        return wine::MainWindowShowCommand(SW_SHOWMAXIMIZED);
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        return SW_SHOWNOACTIVATE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // The hidden window is minimised instead, which hides this one.
        return SW_SHOWNOACTIVATE;
    default:
        return SW_SHOWNORMAL;
    }
}

// Shows rules::ErrorBoxText(error) in MessageBoxW owned by the hidden window,
// captioned with the title, MB_OK | MB_ICONERROR. Meanwhile every other
// window of the program is disabled and the main window leaves the topmost
// band; afterwards both are undone and the window active before is active
// again. Returns when the user has dismissed the box.
void ShowError(const std::exception& error) {
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    const std::wstring text = ToWide(rules::ErrorBoxText(error));

    HWND previous = GetActiveWindow();
    HWND main = MainWindow();
    HWND owner = ApplicationWindow();

    // The box is not topmost: the main window steps down while it is up.
    if (main) {
        SetWindowPos(main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        wine::LeaveTopmostBand(main);
    }
    // The box opens on its owner's monitor: the owner goes to the centre of
    // the monitor of the window that was active.
    RECT ownerPlace{};
    bool ownerMoved = false;
    if (owner && previous) {
        HMONITOR there = MonitorFromWindow(previous, MONITOR_DEFAULTTONEAREST);
        if (there != MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)) {
            GetWindowRect(owner, &ownerPlace);
            const RECT monitor = MonitorInfoOf(there).rcMonitor;
            SetWindowPos(owner, nullptr, (monitor.left + monitor.right) / 2,
                         (monitor.top + monitor.bottom) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ownerMoved = true;
        }
    }
    // MessageBoxW disables its owner; the program's other windows too.
    Disabled disabled;
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));

    MessageBoxW(owner, text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);

    for (HWND window : disabled.windows)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (ownerMoved)
        SetWindowPos(owner, nullptr, ownerPlace.left, ownerPlace.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (main && IsWindow(main))
        SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
}

// The one boundary between the window procedures and the program's handlers:
// nothing may unwind through the system's frames. Runs one handler; whatever
// leaves it is shown once by ShowError.
void Dispatch(const rules::Handler& handler) noexcept { rules::Dispatch(handler, ShowError); }

}  // namespace

int Run(int showCommand) {
    // 1. The calculation's separator and floating-point mode.
    rules::PrepareCalculation(UserDecimalPoint());
    // The about picture is decoded through COM (OleLoadPicture).
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    // 2. The application object: title, icon, hidden window.
    TitleStorage() = TitleOfThisExecutable();
    auto app = std::make_unique<Application>(ApplicationTitle(), Dispatch);
    application = app.get();

    // 3. The main window.
    auto form = std::make_unique<TForm1>(app->Handle(), Dispatch);
    mainForm = form.get();
    app->SetMainWindow(form->Handle());

    // 4. Shown as the process was asked to.
    ShowWindow(app->Handle(), SW_SHOWNOACTIVATE);
    ShowWindow(form->Handle(), MainWindowShowCommand(showCommand));
    if (StartsMinimised(showCommand)) ShowWindow(app->Handle(), SW_SHOWMINNOACTIVE);

    // 5. The loop, until the main window is gone.
    HACCEL pageKeys = LoadAcceleratorsW(Instance(), MAKEINTRESOURCEW(IDR_PAGE_KEYS));
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND main = form->Handle();
        const bool forMain = main && (message.hwnd == main || IsChild(main, message.hwnd));
        if (forMain && TranslateAcceleratorW(main, pageKeys, &message)) continue;
        if (forMain && IsDialogMessageW(main, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    app->SetMainWindow(nullptr);
    mainForm = nullptr;
    form.reset();
    application = nullptr;
    app.reset();
    if (SUCCEEDED(com)) CoUninitialize();
    // 6. However the window was closed.
    return 0;
}

}  // namespace shell
