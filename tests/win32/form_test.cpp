// Form1 built in this process under Wine: the font its controls get, and what its
// pages make and load only when first shown; the application window's reading of
// the regional settings. The font and the separator are two of the behaviours of
// tests/form/behaviours.tsv, which the end-to-end test runs here by their suites'
// names (FormFont, SeparatorFollowsSettings).
#include "Unit3.h"
#include "application.h"
#include "expected_form.h"
#include "form_font.h"
#include "wide_text.h"

#include "calculation/number_text.h"
#include "rules/separator.h"
#include "rules/text.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A control of tests/form/expected_form.tsv, the about page's parts as the build sets them.
testing_support::ExpectedControl Expected(const std::string& name) {
    for (const auto& control : testing_support::ReadExpectedForm(
             TYREHEIGHT_EXPECTED_FORM, {{"version", TYREHEIGHT_FORM_VERSION},
                                        {"author", TYREHEIGHT_FORM_AUTHOR},
                                        {"place", TYREHEIGHT_FORM_PLACE},
                                        {"email", TYREHEIGHT_FORM_EMAIL}}))
        if (control.name == name) return control;
    throw std::out_of_range("no " + name + " in the expected form");
}

void RunHandler(const rules::Handler& handler) { handler(); }

BOOL CALLBACK AddChild(HWND child, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

bool HasGlyphs(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<WORD> indices(text.size());
    const DWORD got = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                       indices.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    for (WORD index : indices)
        if (index == 0xFFFF) return false;
    return got == text.size();
}

// Every control has the one font of the form, whose face shows the Cyrillic
// capitals of the labels. Where the system's "MS Sans Serif" is the Cyrillic
// one (a system whose ANSI code page is 1251), it is that face; elsewhere it
// is the Western bitmap font, which cannot show the labels, and another face
// is used.
TEST(FormFont, ControlsGetTheNamedFaceWhereItShowsCyrillic) {
    TForm1 form(nullptr, RunHandler);
    std::vector<HWND> children;
    EnumChildWindows(form.Handle(), AddChild, reinterpret_cast<LPARAM>(&children));
    ASSERT_FALSE(children.empty());
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(form.Control("Label1"), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    for (HWND child : children) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpW(name, L"TTabSheet") == 0) continue;
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), font)
            << "a control of class " << testing::PrintToString(std::wstring(name));
    }
    const std::wstring face = FaceOf(font);
    std::printf("the controls' face: %ls (ANSI code page %u)\n", face.c_str(), GetACP());
    EXPECT_TRUE(HasGlyphs(font, L"\u0428\u0418\u0420\u0401\u042F\u0416\u0426\u0449\u0451"))
        << "the face " << testing::PrintToString(face) << " lacks Cyrillic letters";
    if (GetACP() == 1251)
        EXPECT_EQ(face, L"MS Sans Serif") << "no Cyrillic \"MS Sans Serif\" here (fonts-wine?)";
    else
        EXPECT_NE(face, L"MS Sans Serif");
}

// The letters are 11 pixels high (8 points at 96 dpi): the font is asked for by
// the height of its characters, not of its cells, which would make them smaller.
TEST(FormFont, LettersAreElevenPixelsHigh) {
    TForm1 form(nullptr, RunHandler);
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(form.Control("Label1"), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW asked{};
    ASSERT_EQ(GetObjectW(font, sizeof asked, &asked), static_cast<int>(sizeof asked));
    EXPECT_EQ(asked.lfHeight, -11);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    const std::wstring label = ToWide(rules::Utf8ToUtf16(Expected("Label1").text));
    SIZE extent{};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    std::printf("%ls: cell %ld px, letters %ld px; the first label's text %ld x %ld px\n",
                FaceOf(font).c_str(), metrics.tmHeight,
                metrics.tmHeight - metrics.tmInternalLeading, extent.cx, extent.cy);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 11);
}

// The about page is made when first shown, and its picture decoded when first
// drawn, by a library loaded then: the first page needs none of it.
TEST(Form, AboutPictureIsDecodedWhenFirstDrawn) {
    TForm1 form(nullptr, RunHandler);
    EXPECT_EQ(form.Control("Image1"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"oleaut32.dll"), nullptr) << "the decoder loaded at start-up";

    form.ShowPage(2);
    HWND image = form.Control("Image1");
    ASSERT_NE(image, nullptr);
    RECT box{};
    GetClientRect(image, &box);
    const testing_support::ExpectedControl expected = Expected("Image1");
    ASSERT_EQ(box.right, expected.width);
    ASSERT_EQ(box.bottom, expected.height);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // What the owner-drawn control sends its page when it is to be drawn.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(image));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = image;
    item.hDC = dc;
    item.rcItem = box;
    SendMessageW(GetParent(image), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    std::set<COLORREF> colours;
    for (int y = 0; y < box.bottom; y += 4)
        for (int x = 0; x < box.right; x += 4) colours.insert(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    EXPECT_NE(GetModuleHandleW(L"oleaut32.dll"), nullptr);
    // A photograph, not the page's plain face.
    EXPECT_GT(colours.size(), 50u) << "the picture was not drawn";
}

// A change of the regional settings, made in this process (Wine shows a process
// no other's): the separator is read again when the notice of it arrives, as
// Control Panel broadcasts it, and only then.
TEST(SeparatorFollowsSettings, ReadAgainWhenTheRegionalSettingsChange) {
    rules::UseDecimalPoint(UserDecimalPoint());
    const std::string before = calculation::DecimalSeparator();
    wchar_t saved[16] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 16), 0);
    const bool comma = before == ",";
    Application application(L"tyreheight", RunHandler);
    ASSERT_NE(application.Handle(), nullptr);

    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, comma ? L"." : L","));
    SendMessageW(application.Handle(), WM_SETTINGCHANGE, 0,
                 reinterpret_cast<LPARAM>(L"Environment"));
    const std::string afterOther = calculation::DecimalSeparator();
    SendMessageW(application.Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    const std::string afterIntl = calculation::DecimalSeparator();
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
    SendMessageW(application.Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));

    EXPECT_EQ(afterOther, before) << "read again on a notice of other settings";
    EXPECT_EQ(afterIntl, comma ? "." : ",")
        << "not read again on the notice of the regional settings";
    EXPECT_EQ(calculation::DecimalSeparator(), before)
        << "not read again after the settings were restored";
}

}  // namespace
