#include "form_font.h"

#include <cwchar>
#include <memory>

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

// True when `font` is the face asked for and has the Cyrillic capitals and
// small letters (U+0401, U+0410..U+044F) that the window's texts use.
bool IsUsable(HFONT font, const wchar_t* face) {
    if (lstrcmpiW(FaceOf(font).c_str(), face) != 0)
        return false;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    bool cyrillic = false;
    if (const DWORD size = GetFontUnicodeRanges(dc, nullptr); size != 0) {
        auto buffer = std::make_unique<unsigned char[]>(size);
        auto* set = reinterpret_cast<GLYPHSET*>(buffer.get());
        set->cbThis = size;
        if (GetFontUnicodeRanges(dc, set) != 0) {
            bool capitals = false;
            bool io = false;
            for (DWORD i = 0; i < set->cRanges; ++i) {
                const unsigned first = set->ranges[i].wcLow;
                const unsigned last = first + set->ranges[i].cGlyphs - 1;
                capitals = capitals || (first <= 0x410 && last >= 0x44F);
                io = io || (first <= 0x401 && last >= 0x401);
            }
            cyrillic = capitals && io;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return cyrillic;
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

HFONT CreateFormFont() {
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif"}) {
        const LOGFONTW wanted = FormLogFont(face);
        HFONT font = CreateFontIndirectW(&wanted);
        if (font && IsUsable(font, face))
            return font;
        if (font)
            DeleteObject(font);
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
