#pragma once
// Resource and command numbers shared by tyreheight.rc and the code.

// The first icon resource is the one Explorer and the taskbar show.
#define IDI_MAINICON 1
#define IDR_PICTURE 101
#define IDR_PAGE_KEYS 102

// Commands of the page-turning keys (Ctrl+Tab, Ctrl+PageDown, ...).
#define IDC_NEXT_PAGE 201
#define IDC_PREVIOUS_PAGE 202
