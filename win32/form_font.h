#pragma once
// The window's font: "MS Sans Serif" at 11 pixels (8 points at 96 dpi),
// regular. Where that face is missing or cannot show the form's texts (it is
// a Western bitmap font on many systems), "Microsoft Sans Serif", and failing
// that the system's message font at the same height.

#include <windows.h>

#include <string>
#include <string_view>

// `glyphs` holds every character the form shows.
HFONT CreateFormFont(std::wstring_view glyphs);

// The face GDI actually chose for `font`.
std::wstring FaceOf(HFONT font);
