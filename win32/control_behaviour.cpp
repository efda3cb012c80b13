#include "control_behaviour.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kSubclassId = 1;
// The subclass's data: which of the two behaviours.
constexpr DWORD_PTR kBox = 0;
constexpr DWORD_PTR kButton = 1;

// The box a left click is being handled in, while it is: the click sets the
// focus from within the box's own handling of it.
HWND clickedBox = nullptr;

LRESULT BoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        clickedBox = box;
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        clickedBox = nullptr;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        if (box != clickedBox) SendMessageW(box, EM_SETSEL, 0, -1);
        return result;
    }
    default:
        return DefSubclassProc(box, message, wParam, lParam);
    }
}

bool IsPlainEnter(WPARAM key) {
    return key == VK_RETURN && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
           GetKeyState(VK_MENU) >= 0;
}

LRESULT ButtonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // Never the default button; every Enter comes here instead, and only
        // the plain one presses the button.
        LRESULT code = DefSubclassProc(button, message, wParam, lParam);
        if (code & DLGC_DEFPUSHBUTTON) code = (code & ~DLGC_DEFPUSHBUTTON) | DLGC_UNDEFPUSHBUTTON;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
            (msg->wParam == VK_RETURN || msg->wParam == L'\n'))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (!IsPlainEnter(wParam)) break;
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return 0;
    case WM_CHAR:
        // Enter's characters: CR, and LF with Ctrl.
        if (wParam == L'\r' || wParam == L'\n') return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

// The one subclass procedure: `behaviour` says which control it is.
LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR behaviour) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, ControlProc, kSubclassId);
    return behaviour == kBox ? BoxMessage(control, message, wParam, lParam)
                             : ButtonMessage(control, message, wParam, lParam);
}

}  // namespace

void SelectWholeTextOnEntry(HWND box) { SetWindowSubclass(box, ControlProc, kSubclassId, kBox); }

void PressOnPlainEnter(HWND button) {
    SetWindowSubclass(button, ControlProc, kSubclassId, kButton);
}
