#include "wine_workarounds.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace wine {
namespace {

// Posted to the form to give the X frame back the window's size.
constexpr UINT kGiveBackSize = WM_APP + 1;

// The form whose size is being stepped by GiveBackSize, if any, the width
// that step asks for, and whether a size from outside arrived meanwhile
// (Wine can hand one on from within SetWindowPos, among them the X frame's
// answer to the first step while the second one runs).
HWND steppingForm = nullptr;
LONG steppingWidth = 0;
bool steppingInterrupted = false;

// Wine's version ("8.0", ...), or null when not running under Wine.
const char* WineVersion() {
    using Version = const char* (*)();
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    FARPROC version = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    return version ? reinterpret_cast<Version>(reinterpret_cast<void*>(version))() : nullptr;
}

bool Detect() {
    const char* asOnWindows = std::getenv("TYREHEIGHT_AS_ON_WINDOWS");
    if (asOnWindows && std::strcmp(asOnWindows, "1") == 0) return false;
    return WineVersion() != nullptr;
}

// Wine 8's X driver asks the window manager for the window's size on every
// SetWindowPos made outside its handling of an X event, whether the size
// changed or not (measured with xev). From Wine 10 on the driver only asks
// for a size that differs from the last one it asked for; Wine 9 is
// untested here and keeps the way of Wine 10.
bool AsksForEverySize() {
    static const bool every = [] {
        const char* version = WineVersion();
        return version && std::strtol(version, nullptr, 10) <= 8;
    }();
    return every;
}

bool SizeDiffers(const WINDOWPOS& pos, SIZE outer) {
    return !(pos.flags & SWP_NOSIZE) && (pos.cx != outer.cx || pos.cy != outer.cy);
}

// Where the window manager only hears of a size that differs from the last
// one Wine asked for, the size is given back in two steps: one pixel less,
// then the right size. Then the X frame and the window agree again. A size
// from outside during the two steps could leave the last one unsaid (the
// frame one pixel narrow): then it is done again, a few times at most.
// `attempt` counts from 0.
// Where Wine asks for every size (Wine 8), the right size alone is given
// back: there the two steps fed themselves. Wine 8 drops the window
// manager's answer to a request only when the X server sent it before it
// had taken Wine's next request, so the answer to the one pixel less often
// came after the right size was asked for, and reached the form as a size
// from outside (the same X event as a real request of that size); its
// give-back asked for the one pixel less again. xev showed the X window
// going 441, 440, 441 ... wide again and again after one maximise (2 to 17
// times within 10 s here, hundreds of times on a busier machine).
// The answer to a request for the size the window already has changes
// nothing, and Wine hands it on to no one.
void GiveBackSize(HWND form, SIZE outer, WPARAM attempt) {
    constexpr WPARAM kAttempts = 4;
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    steppingForm = form;
    steppingInterrupted = false;
    for (LONG width = AsksForEverySize() ? outer.cx : outer.cx - 1; width <= outer.cx; ++width) {
        steppingWidth = width;
        SetWindowPos(form, nullptr, 0, 0, width, outer.cy, kFlags);
    }
    steppingForm = nullptr;
    RECT now{};
    GetWindowRect(form, &now);
    if ((steppingInterrupted || now.right - now.left != outer.cx ||
         now.bottom - now.top != outer.cy) &&
        attempt + 1 < kAttempts)
        PostMessageW(form, kGiveBackSize, attempt + 1, 0);
}

}  // namespace

bool Active() {
    static const bool active = Detect();
    return active;
}

bool FormMessage(HWND form, UINT message, WPARAM wParam, LPARAM lParam, SIZE outer,
                 LRESULT& result) {
    if (!Active()) return false;
    if (form == steppingForm) {
        // The one pixel less must get past the size limits.
        if (message == WM_GETMINMAXINFO) {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {outer.cx - 1, outer.cy};
            limits->ptMaxTrackSize = {outer.cx, outer.cy};
            result = 0;
            return true;
        }
        if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED) {
            const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
            // Only the size this step asks for passes; any other is refused
            // by the form as always (so a late answer to the one pixel less
            // cannot leave the window narrow) and the steps are done again.
            if (!(pos.flags & SWP_NOSIZE) && pos.cy == outer.cy && pos.cx == steppingWidth) {
                result = DefWindowProcW(form, message, wParam, lParam);
                return true;
            }
            if (!(pos.flags & SWP_NOSIZE)) steppingInterrupted = true;
            return false;
        }
        return false;
    }
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // The window manager resizes the frame of a sizeable window itself
        // (a drag of the frame, xdotool, its own maximise), and Wine then
        // asks for the new size here. The form refuses it; the X frame keeps
        // the size it was given until it is told the window's size again.
        if (SizeDiffers(*reinterpret_cast<const WINDOWPOS*>(lParam), outer) && !IsIconic(form))
            PostMessageW(form, kGiveBackSize, 0, 0);
        return false;
    case WM_WINDOWPOSCHANGED:
        // Wine 10 hands on the size of a frame the window manager maximised
        // with SWP_NOSENDCHANGING, so it gets past the refusal: given back
        // too.
        if (SizeDiffers(*reinterpret_cast<const WINDOWPOS*>(lParam), outer) && !IsIconic(form))
            PostMessageW(form, kGiveBackSize, 0, 0);
        return false;
    case kGiveBackSize:
        if (!IsIconic(form)) GiveBackSize(form, outer, wParam);
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        // A maximise comes from a window manager that has already stretched
        // the X frame to the screen, and the frame would show the window
        // maximised at its own size in a corner of a screen-sized frame. It
        // is swallowed, and the size given back tells the window manager
        // the window is not maximised.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
            PostMessageW(form, kGiveBackSize, 0, 0);
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

int MainWindowShowCommand(int showCommand) {
    // Asked to maximise the window, Wine asks the window manager to, which
    // stretches the frame to the screen whatever the window's limits: the
    // window is shown normally instead, which is where and how big it would
    // be maximised anyway.
    if (Active() && showCommand == SW_SHOWMAXIMIZED) return SW_SHOWNORMAL;
    return showCommand;
}

void LeaveTopmostBand(HWND window) {
    // Wine keeps an owned window directly above its owner and so ignores
    // HWND_NOTOPMOST when the owner is the next window down (measured): the
    // owner is let go for that one call.
    if (!Active() || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) return;
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    const LONG_PTR owner = GetWindowLongPtrW(window, GWLP_HWNDPARENT);
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, owner);
}

}  // namespace wine
