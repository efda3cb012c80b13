#pragma once
// Form1 on Win32: a topmost window of fixed client size 441 x 177 holding the
// tab control with its three pages, built from the generated control table
// (form_table.h, from resources/Unit3.ui).

#include "base_window.h"
#include "picture.h"

#include "rules/dispatch.h"
#include "rules/form.h"

#include <windows.h>

#include <string_view>
#include <vector>

class TForm1 : public BaseWindow<TForm1> {
public:
    static constexpr wchar_t kClassName[] = L"TForm1";

    // Creates the window and the first page's controls (each other page's
    // when it is first shown), owned by `owner` (which minimises in its
    // place), placed centred on the desktop; not shown yet. Clicks are
    // handled through `dispatch`.
    TForm1(HWND owner, rules::Dispatcher dispatch);
    ~TForm1();

    // A control by its name in the form description ("Edit1", "PageControl1",
    // "TabSheet2", ...); null for an unknown name, or one on a page not yet
    // shown.
    HWND Control(std::string_view name) const;

    // OnClick of Button1: Edit4 gets the tyre height of Edit1..Edit3. Catches
    // nothing: on failure Edit4 keeps its text and the exception goes to the
    // dispatcher.
    void Button1Click();

    // Shows page `index` (0-based), made first if it is new, and hides the
    // others.
    void ShowPage(int index);
    // The page `step` pages on, cyclically.
    void TurnPage(int step);

    // The outer size the frame gives a client area of 441 x 177, and the
    // place it opens at.
    SIZE OuterSize() const { return outer_; }
    POINT Place() const { return place_; }

private:
    friend class BaseWindow<TForm1>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO& limits);
    void OnWindowPosChanging(WINDOWPOS& pos);
    // WM_ACTIVATE (base_window.h): true when it has set the focus itself.
    bool OnActivate(WORD state, bool minimised);
    void OnNotify(const NMHDR& header);
    void OnCommand(WORD id, WORD code, HWND control);
    // True when it has minimised the application in the window's place.
    bool OnSysCommand(WPARAM command);

    void CreateControls();
    // Page `index` and its controls, made when it is first shown: the window
    // appears with the first page's alone.
    void CreatePage(std::size_t index);
    void FixSizeAndPlace();

    HWND owner_ = nullptr;
    rules::Dispatcher dispatch_;
    HFONT font_ = nullptr;
    HWND tabs_ = nullptr;
    // Parallel to form::kPages and form::kControls; null until made.
    std::vector<HWND> pages_;
    std::vector<HWND> controls_;
    HWND button_ = nullptr;
    // The calculator page's box with each role.
    HWND Box(rules::Role role) const;
    // The control that had the focus when the window was last deactivated.
    HWND focus_ = nullptr;
    SIZE outer_{};
    POINT place_{};
    // Where the window goes when maximised: where it is, in its monitor's
    // work area.
    POINT maximised_{};
    Picture picture_;
};
