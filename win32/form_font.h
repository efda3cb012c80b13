#pragma once
// The window's font: "MS Sans Serif" at 11 pixels (8 points at 96 dpi),
// regular. Where that face is missing or cannot show Cyrillic (it is a
// Western bitmap font on many systems), "Microsoft Sans Serif", and failing
// that the system's dialog font at the same height.

#include <windows.h>

#include <string>

HFONT CreateFormFont();

// The face GDI actually chose for `font`.
std::wstring FaceOf(HFONT font);
