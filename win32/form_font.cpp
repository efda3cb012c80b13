#include "form_font.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <vector>

namespace {

// 11-pixel characters: the height is given as the character height, not the cell's.
constexpr LONG kHeight = -11;

LOGFONTW FormLogFont(const wchar_t* face) {
    LOGFONTW font{};
    font.lfHeight = kHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// True when `font` is the face asked for and can show every one of
// `glyphs`. An outline font's glyphs come from its character map. A bitmap
// font's come through its code page, which must then be Cyrillic: GDI may
// answer for a Western one with the glyphs of other characters.
// (GetFontUnicodeRanges is no help here: Wine reports no ranges at all for
// a bitmap font.)
bool IsUsable(HFONT font, const wchar_t* face, std::wstring_view glyphs) {
    if (lstrcmpiW(FaceOf(font).c_str(), face) != 0) return false;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<WORD> indices(glyphs.size());
    bool usable = GetGlyphIndicesW(dc, glyphs.data(), static_cast<int>(glyphs.size()),
                                   indices.data(), GGI_MARK_NONEXISTING_GLYPHS) == glyphs.size() &&
                  std::find(indices.begin(), indices.end(), 0xFFFF) == indices.end();
    TEXTMETRICW metrics{};
    if (usable && GetTextMetricsW(dc, &metrics) &&
        !(metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)))
        usable = metrics.tmCharSet == RUSSIAN_CHARSET;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return usable;
}

}  // namespace

std::wstring FaceOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return face;
}

HFONT CreateFormFont(std::wstring_view glyphs) {
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif"}) {
        const LOGFONTW wanted = FormLogFont(face);
        HFONT font = CreateFontIndirectW(&wanted);
        if (font && IsUsable(font, face, glyphs)) return font;
        if (font) DeleteObject(font);
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW dialog = FormLogFont(L"MS Shell Dlg 2");
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        dialog = metrics.lfMessageFont;
        dialog.lfHeight = kHeight;
        dialog.lfWidth = 0;
        dialog.lfWeight = FW_NORMAL;
        dialog.lfItalic = FALSE;
    }
    return CreateFontIndirectW(&dialog);
}
