#pragma once
// The application object: a hidden top-level window captioned with the
// title, owner of the main window and of the error boxes, and (shown, but of
// no size) the carrier of the taskbar button. Settings changes and a close
// from the taskbar arrive here.

#include "base_window.h"

#include "rules/dispatch.h"

#include <string>

class Application : public BaseWindow<Application> {
public:
    static constexpr wchar_t kClassName[] = L"TApplication";

    // A popup of no size in the primary monitor's centre, not shown yet:
    // never seen, but where the error boxes open by default. A change of the
    // regional settings is handled through `dispatch`.
    Application(const std::wstring& title, rules::Dispatcher dispatch);
    ~Application();

    // The window activation and a close from the taskbar go to; null for none.
    void SetMainWindow(HWND main) { main_ = main; }

private:
    friend class BaseWindow<Application>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSettingChange(const wchar_t* area);
    // WM_ACTIVATE (base_window.h): true when the main window took the
    // activation over.
    bool OnActivate(WORD state, bool minimised);
    // True when the main window was asked to close.
    bool OnClose();

    rules::Dispatcher dispatch_;
    HWND main_ = nullptr;
};

// The user's decimal-point text (GetLocaleInfoEx, LOCALE_SDECIMAL); empty when
// the system cannot say.
std::u16string UserDecimalPoint();
