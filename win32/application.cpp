/*
 * Keeps a zero-size window that stands for the whole program and hands activation and closing on
 * to the main window once main_ is set. It also rereads the user's decimal separator when Windows
 * announces changed regional settings, through the same kind of dispatcher that the form uses for
 * clicks.
 */
#include "application.h"

#include "resource_ids.h"
#include "wide_text.h"

#include "rules/separator.h"

#include <iterator>
#include <utility>

Application::Application(const std::wstring& title, rules::Dispatcher dispatch)
    : dispatch_(std::move(dispatch)) {
    Create(0, title.c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
           LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON)));
}

Application::~Application() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

LRESULT Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTINGCHANGE:
        OnSettingChange(reinterpret_cast<const wchar_t*>(lParam));
        break;
    case WM_CLOSE:
        // Once the main window has been asked to close, DefWindowProcW must not run, as it would
        // destroy this window whatever the answer.
        if (OnClose()) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Application::OnSettingChange(const wchar_t* area) {
    // WM_SETTINGCHANGE also comes for unrelated settings, with another area name or null.
    if (!area || lstrcmpiW(area, L"intl") != 0) return;
    dispatch_([] {
        SetThreadLocale(GetUserDefaultLCID());
        rules::UseDecimalPoint(UserDecimalPoint());
    });
}

bool Application::OnActivate(WORD state, bool minimised) {
    // Activated from the taskbar: the main window takes over, unless an error
    // box has it disabled.
    if (state == WA_INACTIVE || minimised || !main_ || !IsWindowVisible(main_) ||
        !IsWindowEnabled(main_))
        return false;
    SetActiveWindow(main_);
    return true;
}

bool Application::OnClose() {
    if (!main_ || !IsWindow(main_)) return false;
    SendMessageW(main_, WM_CLOSE, 0, 0);
    return true;
}

std::u16string UserDecimalPoint() {
    wchar_t decimal[16] = {};
    // For "," the call returns 2, so one character is kept; on failure the text is empty.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal,
                                       static_cast<int>(std::size(decimal)));
    // The length counts the terminating null; 0 is a failure.
    return ToU16(std::wstring(decimal, length > 0 ? static_cast<std::size_t>(length - 1) : 0));
}
