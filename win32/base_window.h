#pragma once
// What every window of the program shares: the module it belongs to, its
// class registered once, and the thunk from the system's window procedure to
// the object behind the window.

#include <windows.h>

// The program's module (the executable).
inline HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Registers the window class `name` of this module with procedure `proc`,
// the arrow cursor, the dialog face as background and `icon` (null for
// none). False when the system refuses it.
bool RegisterWindowClass(const wchar_t* name, WNDPROC proc, HICON icon);

// The window behind an object of class T, which names its window class
// (static constexpr wchar_t kClassName[]) and handles its messages in
// LRESULT HandleMessage(UINT, WPARAM, LPARAM), passing what it leaves to
// DefWindowProcW. The object is tied to the window from WM_NCCREATE, so
// Handle() is valid in every message it receives, until WM_NCDESTROY.
// A T with bool OnActivate(WORD state, bool minimised) gets WM_ACTIVATE there
// first (the state WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE; minimised when
// the window is iconic): true when it has set the activation or the focus
// itself, which answers the message, false passes it on to HandleMessage.
template <class T>
class BaseWindow {
public:
    HWND Handle() const { return window_; }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // CreateWindowExW of T's class (registered on the first call, with
    // `icon`), tied to this object.
    HWND Create(DWORD exStyle, const wchar_t* text, DWORD style, int x, int y, int width,
                int height, HWND parent, HICON icon) {
        static const bool registered = RegisterWindowClass(T::kClassName, WindowProc, icon);
        static_cast<void>(registered);
        return CreateWindowExW(exStyle, T::kClassName, text, style, x, y, width, height, parent,
                               nullptr, Instance(), this);
    }

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* self = nullptr;
        if (message == WM_NCCREATE) {
            auto* base = static_cast<BaseWindow*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            self = static_cast<T*>(base);
            self->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcW(window, message, wParam, lParam);
        if constexpr (requires { self->OnActivate(WORD{}, bool{}); }) {
            if (message == WM_ACTIVATE && self->OnActivate(LOWORD(wParam), HIWORD(wParam) != 0))
                return 0;
        }
        const LRESULT result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
        }
        return result;
    }
};
