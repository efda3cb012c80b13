#include "Unit3.h"

#include "control_behaviour.h"
#include "form_checks.h"
#include "form_font.h"
#include "form_table.h"
#include "monitors.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "wine_workarounds.h"

#include "build_info.h"
#include "calculation/tyre_height.h"
#include "rules/placement.h"
#include "rules/text.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

constexpr wchar_t kPageClass[] = L"TTabSheet";
// Window styles of the standard sizeable frame with system menu, minimise
// and maximise buttons; the size is held by WM_GETMINMAXINFO.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;

// Control ids: none may be IDOK (1) or IDCANCEL (2), which the dialog
// manager sends for Enter and Esc in a box.
constexpr int kTabControlId = 100;
constexpr int kFirstPageId = 110;
constexpr int kFirstControlId = 1000;

std::wstring Wide(const char* utf8) { return ToWide(rules::Utf8ToUtf16(utf8)); }

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::string Utf8Text(HWND window) { return rules::Utf16ToUtf8(ToU16(WindowText(window))); }

// Every character the form shows: its texts, and what the boxes hold in
// the usual case (digits, separators, sign and exponent).
std::wstring FormGlyphs() {
    std::wstring glyphs = L"0123456789.,+-Ee";
    for (const form::Page& page : form::kPages) glyphs += page.caption;
    for (const form::Control& control : form::kControls) glyphs += control.text;
    for (const build_info::AboutLine& line : build_info::kAboutLines) glyphs += Wide(line.text);
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    return glyphs;
}

// The about page's lines come from the build, not from the form.
const char* AboutLineOf(std::string_view control) {
    for (const build_info::AboutLine& line : build_info::kAboutLines)
        if (control == line.control) return line.text;
    return nullptr;
}

// A page passes its controls' notifications and the picture's drawing on to
// the form.
LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
        return SendMessageW(GetParent(page), message, wParam, lParam);
    default:
        return DefWindowProcW(page, message, wParam, lParam);
    }
}

}  // namespace

TForm1::TForm1(HWND owner, rules::Dispatcher dispatch)
    : owner_(owner), dispatch_(std::move(dispatch)), picture_(IDR_PICTURE) {
    RECT frame{0, 0, form::kClientWidth, form::kClientHeight};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    outer_ = {frame.right - frame.left, frame.bottom - frame.top};

    font_ = CreateFormFont(FormGlyphs());
    Create(kFormExStyle, form::kCaption, kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer_.cx,
           outer_.cy, owner, LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON)));
    CreateControls();
    FixSizeAndPlace();
}

TForm1::~TForm1() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
}

HWND TForm1::Control(std::string_view name) const {
    if (name == form::kFormName) return window_;
    if (name == form::kTabControlName) return tabs_;
    for (std::size_t i = 0; i < std::size(form::kPages); ++i)
        if (name == form::kPages[i].name) return pages_[i];
    for (std::size_t i = 0; i < std::size(form::kControls); ++i)
        if (name == form::kControls[i].name) return controls_[i];
    return nullptr;
}

void TForm1::CreateControls() {
    const form::Box& tabBox = form::kTabControlBox;
    tabs_ = CreateWindowExW(
        0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, tabBox.left,
        tabBox.top, tabBox.width, tabBox.height, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)), Instance(), nullptr);
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (std::size_t i = 0; i < std::size(form::kPages); ++i) {
        std::wstring caption = form::kPages[i].caption;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    pages_.assign(std::size(form::kPages), nullptr);
    controls_.assign(std::size(form::kControls), nullptr);

    ShowPage(form::kFirstPage);
    button_ = Control(rules::ControlOf(rules::Role::Calculate));
    // The tab strip takes the focus when the window first becomes active.
    focus_ = tabs_;
}

void TForm1::CreatePage(std::size_t index) {
    // The page covers the tab control's display area, in the form's coordinates.
    const form::Box& tabBox = form::kTabControlBox;
    RECT area{0, 0, tabBox.width, tabBox.height};
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    OffsetRect(&area, tabBox.left, tabBox.top);
    static const bool registered = RegisterWindowClass(kPageClass, PageProc, nullptr);
    static_cast<void>(registered);
    HWND page = CreateWindowExW(
        WS_EX_CONTROLPARENT, kPageClass, form::kPages[index].caption, WS_CHILD | WS_CLIPSIBLINGS,
        area.left, area.top, area.right - area.left, area.bottom - area.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstPageId + static_cast<int>(index))),
        Instance(), nullptr);
    pages_[index] = page;
    // A new child goes below its siblings: the strip goes below the pages
    // again, so they are drawn over it. Tab still reaches the strip between
    // the last box and the first, as the tab order is a cycle.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    for (std::size_t i = 0; i < std::size(form::kControls); ++i) {
        const form::Control& c = form::kControls[i];
        if (static_cast<std::size_t>(c.page) != index) continue;
        const wchar_t* windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (c.kind) {
        case form::Kind::Label:
            // Fixed size, one line, clipped; "&" is no accelerator.
            style |= SS_NOPREFIX | (c.align == form::Align::Centre  ? SS_CENTER
                                    : c.align == form::Align::Right ? SS_RIGHT
                                                                    : SS_LEFTNOWORDWRAP);
            break;
        case form::Kind::Edit:
            windowClass = WC_EDITW;
            style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case form::Kind::Button:
            windowClass = WC_BUTTONW;
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case form::Kind::Image:
            style |= SS_OWNERDRAW;
            break;
        }
        const char* aboutLine = AboutLineOf(c.name);
        const std::wstring text = aboutLine ? Wide(aboutLine) : c.text;
        HWND control = CreateWindowExW(
            exStyle, windowClass, text.c_str(), style, c.box.left, c.box.top, c.box.width,
            c.box.height, page,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(i))),
            Instance(), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (c.kind == form::Kind::Edit) {
            // No length limit (0 means the largest the control allows).
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
            SelectWholeTextOnEntry(control);
        } else if (c.kind == form::Kind::Button) {
            PressOnPlainEnter(control);
        }
        controls_[i] = control;
    }
}

void TForm1::FixSizeAndPlace() {
    // What the frame really gives: grow or shrink the outer size until the
    // client area is exactly the form's.
    RECT client{};
    GetClientRect(window_, &client);
    outer_.cx += form::kClientWidth - (client.right - client.left);
    outer_.cy += form::kClientHeight - (client.bottom - client.top);

    const MonitorLayout layout = ReadMonitorLayout();
    const rules::Point place =
        rules::CentredPlace({outer_.cx, outer_.cy}, layout.monitors, layout.primary);
    place_ = {place.x, place.y};
    SetWindowPos(window_, nullptr, place_.x, place_.y, outer_.cx, outer_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::Box(rules::Role role) const { return Control(rules::ControlOf(role)); }

void TForm1::Button1Click() {
    using rules::Role;
    const std::string height = calculation::CalculateTyreHeight(
        Utf8Text(Box(Role::Width)), Utf8Text(Box(Role::Profile)), Utf8Text(Box(Role::Diameter)));
    SetWindowTextW(Box(Role::Height), ToWide(rules::Utf8ToUtf16(height)).c_str());
}

void TForm1::ShowPage(int index) {
    const int count = static_cast<int>(pages_.size());
    if (index < 0 || index >= count) return;
    if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) != index)
        SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    HWND focus = GetFocus();
    if (!pages_[static_cast<std::size_t>(index)]) CreatePage(static_cast<std::size_t>(index));
    ShowWindow(pages_[static_cast<std::size_t>(index)], SW_SHOW);
    for (int i = 0; i < count; ++i) {
        HWND page = pages_[static_cast<std::size_t>(i)];
        if (i == index || !page) continue;
        // A hidden control would keep the keyboard: the strip takes it over.
        if (focus && (focus == page || IsChild(page, focus))) SetFocus(tabs_);
        ShowWindow(page, SW_HIDE);
    }
}

void TForm1::TurnPage(int step) {
    const int count = static_cast<int>(pages_.size());
    const int current = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
    ShowPage(((current + step) % count + count) % count);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; wine::FormMessage(window_, message, wParam, lParam, outer_, result))
        return result;
    switch (message) {
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_DRAWITEM: {
        // The about page's picture, the one owner-drawn control.
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_STATIC) break;
        picture_.Draw(item);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if (OnSysCommand(wParam)) return 0;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::OnGetMinMaxInfo(MINMAXINFO& limits) {
    // The user cannot change the size. Maximised, the window keeps its size
    // and place (given relative to its monitor's work area).
    limits.ptMinTrackSize = {outer_.cx, outer_.cy};
    limits.ptMaxTrackSize = {outer_.cx, outer_.cy};
    limits.ptMaxSize = {outer_.cx, outer_.cy};
    if (!IsZoomed(window_)) {
        RECT now{};
        GetWindowRect(window_, &now);
        const RECT work =
            MonitorInfoOf(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)).rcWork;
        maximised_ = {now.left - work.left, now.top - work.top};
    }
    limits.ptMaxPosition = maximised_;
}

void TForm1::OnWindowPosChanging(WINDOWPOS& pos) {
    // Nor can another program.
    if (!(pos.flags & SWP_NOSIZE) && !IsIconic(window_)) {
        pos.cx = outer_.cx;
        pos.cy = outer_.cy;
    }
}

bool TForm1::OnActivate(WORD state, bool minimised) {
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) focus_ = focus;
        return false;
    }
    if (minimised) return false;
    // Back to the control that had the keyboard, as a dialog does.
    SetFocus(focus_ && IsWindow(focus_) && IsWindowVisible(focus_) ? focus_ : tabs_);
    return true;
}

void TForm1::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE)
        ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
}

void TForm1::OnCommand(WORD id, WORD code, HWND control) {
    if (!control && code == 1) {
        // From the page keys' accelerator table.
        if (id == IDC_NEXT_PAGE)
            TurnPage(1);
        else if (id == IDC_PREVIOUS_PAGE)
            TurnPage(-1);
    } else if (control == button_ && code == BN_CLICKED) {
        dispatch_([this] { Button1Click(); });
    }
}

bool TForm1::OnSysCommand(WPARAM command) {
    // The application minimises as a whole, from its hidden window.
    if ((command & 0xFFF0) != SC_MINIMIZE || !owner_) return false;
    ShowWindow(owner_, SW_MINIMIZE);
    return true;
}
