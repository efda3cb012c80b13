#pragma once
// How the form's boxes and its button take the mouse and the keyboard, where
// that differs from the standard controls'. Each is a subclass of the
// control, removed when the control is destroyed.

#include <windows.h>

// Every way into `box` (an edit control) but a left click selects its whole
// text; the click places the cursor.
void SelectWholeTextOnEntry(HWND box);

// `button` (a push button, which ignores Enter) is pressed by Enter unless
// Shift, Ctrl or Alt is held, and never made the default button: the dialog
// manager would press that on Enter in a box, and on every modified Enter.
// Space works as on any button.
void PressOnPlainEnter(HWND button);
