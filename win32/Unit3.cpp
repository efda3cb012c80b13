#include "Unit3.h"

#include "form_font.h"
#include "form_table.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "wine_workarounds.h"

#include "build_info.h"
#include "calculation/tyre_height.h"
#include "rules/placement.h"
#include "rules/text.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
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
constexpr UINT_PTR kSubclassId = 1;

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

std::wstring Wide(const char* utf8) {
    return ToWide(rules::Utf8ToUtf16(utf8));
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::string Utf8Text(HWND window) {
    return rules::Utf16ToUtf8(ToU16(WindowText(window)));
}

// Every character the form shows: its texts, and what the boxes hold in
// the usual case (digits, separators, sign and exponent).
std::wstring FormGlyphs() {
    std::wstring glyphs = L"0123456789.,+-Ee";
    for (const form::Page& page : form::kPages)
        glyphs += page.caption;
    for (const form::Control& control : form::kControls)
        glyphs += control.text;
    for (const char* line : {build_info::kVersionLine, build_info::kAuthorLine,
                             build_info::kPlaceLine, build_info::kEmailLine})
        glyphs += Wide(line);
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    return glyphs;
}

// The about page's lines come from the build, not from the form.
const char* BuildLineOf(std::string_view control) {
    if (control == "Label5")
        return build_info::kVersionLine;
    if (control == "Label6")
        return build_info::kAuthorLine;
    if (control == "Label7")
        return build_info::kPlaceLine;
    if (control == "Label8")
        return build_info::kEmailLine;
    return nullptr;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto* found = reinterpret_cast<std::pair<std::vector<rules::Rect>, rules::Rect>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        const rules::Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        found->first.push_back(rect);
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            found->second = rect;
    }
    return TRUE;
}

// Accessible names come from the labels the standard way: a label is the
// window right before the control it names in the z-order.
constexpr bool LabelsPrecedeTheirControls() {
    constexpr std::size_t count = std::size(form::kControls);
    for (std::size_t i = 0; i < count; ++i) {
        const char* named = form::kControls[i].labelFor;
        if (named && (i + 1 == count || std::string_view(form::kControls[i + 1].name) != named))
            return false;
    }
    return true;
}
static_assert(LabelsPrecedeTheirControls(), "form_table.py must put each label before its control");

// Tab follows the z-order, so the table must list each page's tab stops (the
// boxes and the button) in their tab order, all after the tab strip, and
// nothing else may be one.
constexpr bool CreationOrderIsTabOrder() {
    int last = form::kTabControlTabOrder;
    int page = -1;
    for (const form::Control& c : form::kControls) {
        const bool tabStop = c.kind == form::Kind::Edit || c.kind == form::Kind::Button;
        if (tabStop != (c.tabOrder >= 0))
            return false;
        if (c.page != page) {
            page = c.page;
            last = form::kTabControlTabOrder;
        }
        if (tabStop) {
            if (c.tabOrder <= last)
                return false;
            last = c.tabOrder;
        }
    }
    return form::kTabControlTabOrder >= 0;
}
static_assert(CreationOrderIsTabOrder(), "form_table.py must create the tab stops in tab order");

}  // namespace

TForm1::TForm1(HWND owner, Dispatcher dispatch) : owner_(owner), dispatch_(dispatch) {
    static const bool registered = [] {
        HICON icon = LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_MAINICON));
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = FormProc;
        form.hInstance = Instance();
        form.hIcon = icon;
        form.hIconSm = icon;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        form.lpszClassName = kFormClass;
        WNDCLASSEXW page = form;
        page.lpfnWndProc = PageProc;
        page.hIcon = nullptr;
        page.hIconSm = nullptr;
        page.lpszClassName = kPageClass;
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&page) != 0;
    }();
    static_cast<void>(registered);

    RECT frame{0, 0, form::kClientWidth, form::kClientHeight};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    outer_ = {frame.right - frame.left, frame.bottom - frame.top};

    font_ = CreateFormFont(FormGlyphs());
    window_ = CreateWindowExW(kFormExStyle, kFormClass, form::kCaption, kFormStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, outer_.cx, outer_.cy, owner,
                              nullptr, Instance(), this);
    CreateControls();
    FixSizeAndPlace();
}

TForm1::~TForm1() {
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    if (picture_)
        picture_->Release();
    if (font_)
        DeleteObject(font_);
}

HWND TForm1::Control(std::string_view name) const {
    if (name == form::kFormName)
        return window_;
    if (name == form::kTabControlName)
        return tabs_;
    for (std::size_t i = 0; i < std::size(form::kPages); ++i)
        if (name == form::kPages[i].name)
            return pages_[i];
    for (std::size_t i = 0; i < std::size(form::kControls); ++i)
        if (name == form::kControls[i].name)
            return controls_[i];
    return nullptr;
}

void TForm1::CreateControls() {
    const form::Box& tabBox = form::kTabControlBox;
    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, tabBox.left,
                            tabBox.top, tabBox.width, tabBox.height, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)),
                            Instance(), nullptr);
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
    button_ = Control("Button1");
    edits_ = {Control("Edit1"), Control("Edit2"), Control("Edit3"), Control("Edit4")};
    // The tab strip takes the focus when the window first becomes active.
    focus_ = tabs_;
}

void TForm1::CreatePage(std::size_t index) {
    // The page covers the tab control's display area, in the form's coordinates.
    const form::Box& tabBox = form::kTabControlBox;
    RECT area{0, 0, tabBox.width, tabBox.height};
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    OffsetRect(&area, tabBox.left, tabBox.top);
    HWND page = CreateWindowExW(
        WS_EX_CONTROLPARENT, kPageClass, form::kPages[index].caption, WS_CHILD | WS_CLIPSIBLINGS,
        area.left, area.top, area.right - area.left, area.bottom - area.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstPageId + static_cast<int>(index))),
        Instance(), this);
    pages_[index] = page;
    // A new child goes below its siblings: the strip goes below the pages
    // again, so they are drawn over it. Tab still reaches the strip between
    // the last box and the first, as the tab order is a cycle.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    std::size_t editCount = 0;
    for (std::size_t i = 0; i < std::size(form::kControls); ++i) {
        const form::Control& c = form::kControls[i];
        const bool edit = c.kind == form::Kind::Edit;
        if (static_cast<std::size_t>(c.page) != index) {
            editCount += edit;
            continue;
        }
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
        const char* buildLine = BuildLineOf(c.name);
        const std::wstring text = buildLine ? Wide(buildLine) : c.text;
        HWND control = CreateWindowExW(
            exStyle, windowClass, text.c_str(), style, c.box.left, c.box.top, c.box.width,
            c.box.height, page,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(i))),
            Instance(), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (edit) {
            // No length limit (0 means the largest the control allows).
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
            SetWindowSubclass(control, EditProc, kSubclassId,
                              reinterpret_cast<DWORD_PTR>(&leftClicks_.at(editCount++)));
        } else if (c.kind == form::Kind::Button) {
            SetWindowSubclass(control, ButtonProc, kSubclassId, 0);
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

    std::pair<std::vector<rules::Rect>, rules::Rect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    const rules::Point place =
        rules::CentredPlace({outer_.cx, outer_.cy}, monitors.first, monitors.second);
    place_ = {place.x, place.y};
    SetWindowPos(window_, nullptr, place_.x, place_.y, outer_.cx, outer_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Button1Click() {
    const std::string height =
        calculation::CalculateTyreHeight(Utf8Text(edits_[0]), Utf8Text(edits_[1]), Utf8Text(edits_[2]));
    SetWindowTextW(edits_[3], ToWide(rules::Utf8ToUtf16(height)).c_str());
}

void TForm1::ShowPage(int index) {
    const int count = static_cast<int>(pages_.size());
    if (index < 0 || index >= count)
        return;
    if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) != index)
        SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    HWND focus = GetFocus();
    if (!pages_[static_cast<std::size_t>(index)])
        CreatePage(static_cast<std::size_t>(index));
    ShowWindow(pages_[static_cast<std::size_t>(index)], SW_SHOW);
    for (int i = 0; i < count; ++i) {
        HWND page = pages_[static_cast<std::size_t>(i)];
        if (i == index || !page)
            continue;
        // A hidden control would keep the keyboard: the strip takes it over.
        if (focus && (focus == page || IsChild(page, focus)))
            SetFocus(tabs_);
        ShowWindow(page, SW_HIDE);
    }
}

void TForm1::TurnPage(int step) {
    const int count = static_cast<int>(pages_.size());
    const int current = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
    ShowPage(((current + step) % count + count) % count);
}

void TForm1::LoadPicture() {
    pictureTried_ = true;
    HRSRC resource = FindResourceW(Instance(), MAKEINTRESOURCEW(IDR_PICTURE), RT_RCDATA);
    if (!resource)
        return;
    const DWORD size = SizeofResource(Instance(), resource);
    const void* bytes = LockResource(LoadResource(Instance(), resource));
    if (!bytes)
        return;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return;
    std::memcpy(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        return;
    }
    // The decoder's library is loaded with the picture, not at start-up: the
    // first page needs nothing of it. It is never freed, as the picture, kept
    // to the end, runs its code.
    HMODULE decoder = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto loadPicture = reinterpret_cast<decltype(&OleLoadPicture)>(reinterpret_cast<void (*)()>(
        decoder ? GetProcAddress(decoder, "OleLoadPicture") : nullptr));
    void* picture = nullptr;
    if (loadPicture &&
        SUCCEEDED(loadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &picture)))
        picture_ = static_cast<IPicture*>(picture);
    stream->Release();
}

void TForm1::DrawPicture(const DRAWITEMSTRUCT& item) {
    // Decoded when first drawn, not at start-up; drawn at its own size from
    // the corner, so the 129 x 129 control clips its last row and column.
    if (!pictureTried_)
        LoadPicture();
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    OLE_HANDLE handle = 0;
    if (!picture_ || FAILED(picture_->get_Handle(&handle)) || handle == 0)
        return;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    HDC source = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(item.hDC, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

LRESULT CALLBACK TForm1::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TForm1*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnFormMessage(message, wParam, lParam);
}

LRESULT TForm1::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; wine::FormMessage(window_, message, wParam, lParam, outer_, result))
        return result;
    switch (message) {
    case WM_GETMINMAXINFO: {
        // The user cannot change the size. Maximised, the window keeps its
        // size and place (given relative to its monitor's work area).
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {outer_.cx, outer_.cy};
        limits->ptMaxTrackSize = {outer_.cx, outer_.cy};
        limits->ptMaxSize = {outer_.cx, outer_.cy};
        if (!IsZoomed(window_)) {
            RECT now{};
            GetWindowRect(window_, &now);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
            maximised_ = {now.left - monitor.rcWork.left, now.top - monitor.rcWork.top};
        }
        limits->ptMaxPosition = maximised_;
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // Nor can another program.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE) && !IsIconic(window_)) {
            pos->cx = outer_.cx;
            pos->cy = outer_.cy;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                focus_ = focus;
        } else if (!HIWORD(wParam)) {
            // Back to the control that had the keyboard, as a dialog does.
            SetFocus(focus_ && IsWindow(focus_) && IsWindowVisible(focus_) ? focus_ : tabs_);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
            ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 1) {
            // From the page keys' accelerator table.
            if (LOWORD(wParam) == IDC_NEXT_PAGE)
                TurnPage(1);
            else if (LOWORD(wParam) == IDC_PREVIOUS_PAGE)
                TurnPage(-1);
            return 0;
        }
        if (reinterpret_cast<HWND>(lParam) == button_ && HIWORD(wParam) == BN_CLICKED) {
            dispatch_([this] { Button1Click(); });
            return 0;
        }
        return 0;
    case WM_SYSCOMMAND:
        // The application minimises as a whole, from its hidden window.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && owner_) {
            ShowWindow(owner_, SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnPageMessage(window, message, wParam, lParam);
}

LRESULT TForm1::OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // The form handles its controls' notifications.
        return SendMessageW(window_, WM_COMMAND, wParam, lParam);
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_STATIC) {
            DrawPicture(*item);
            return TRUE;
        }
        break;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(page, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(page, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
    // Every way into a box but a left click selects its whole text; the
    // click places the cursor.
    bool& leftClick = *reinterpret_cast<bool*>(data);
    switch (message) {
    case WM_LBUTTONDOWN: {
        leftClick = true;
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        leftClick = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!leftClick)
            SendMessageW(window, EM_SETSEL, 0, -1);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, EditProc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR) {
    // A push button ignores Enter; this one is pressed by it, unless Shift,
    // Ctrl or Alt is held. Space works as on any button.
    const auto plainEnter = [](WPARAM key) {
        return key == VK_RETURN && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
               GetKeyState(VK_MENU) >= 0;
    };
    switch (message) {
    case WM_GETDLGCODE: {
        // Never the default button: the dialog manager would press that on
        // any Enter, Shift+Enter and Ctrl+Enter too. Every Enter comes here
        // instead, and only the plain one presses the button.
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        if (code & DLGC_DEFPUSHBUTTON)
            code = (code & ~DLGC_DEFPUSHBUTTON) | DLGC_UNDEFPUSHBUTTON;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
            (msg->wParam == VK_RETURN || msg->wParam == L'\n'))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (plainEnter(wParam)) {
            SendMessageW(GetParent(window), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                         reinterpret_cast<LPARAM>(window));
            return 0;
        }
        break;
    case WM_CHAR:
        // Enter's characters: CR, and LF with Ctrl.
        if (wParam == L'\r' || wParam == L'\n')
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, ButtonProc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
