#pragma once
// The application shell on Win32: start-up, the message loop, the one place
// where a failed handler is reported, and the application object (a hidden
// top-level window with the title as caption that owns the main window and
// the error boxes).

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace shell {

// The whole program: start-up, loop, exit code 0. `showCommand` is the show
// command the process was started with (wWinMain's nCmdShow).
int Run(int showCommand);

// Hands the user's decimal separator (GetLocaleInfoEx, LOCALE_SDECIMAL) to
// the calculation.
void ReadDecimalSeparator();

// rules::TitleFromPath of this executable's path, lower-cased by CharLowerW.
std::wstring TitleOfThisExecutable();
// The title Run derived; the caption of the hidden window and of every error
// box.
const std::wstring& ApplicationTitle();

// The hidden window, and the main window while it exists (else null).
HWND ApplicationWindow();
HWND MainWindow();

// The show command the main window is first shown with, from the one the
// process was given: a minimised start minimises the whole application
// instead (see Run), a hidden one shows the window normally.
int MainWindowShowCommand(int showCommand);
bool StartsMinimised(int showCommand);

// Shows rules::ErrorBoxText(error) in MessageBoxW owned by the hidden window,
// captioned with the title, MB_OK | MB_ICONERROR. Meanwhile every other
// window of the program is disabled and the main window leaves the topmost
// band; afterwards both are undone and the window active before is active
// again. Returns when the user has dismissed the box.
void ShowError(const std::exception& error);

// The one boundary between the window procedures and the program's handlers:
// nothing may unwind through the system's frames. Runs one handler; whatever
// leaves it is shown once by ShowError.
void Dispatch(const std::function<void()>& handler) noexcept;

// UTF-16 as the Win32 API holds it (wchar_t is 16 bits on Windows).
std::u16string ToU16(const std::wstring& text);
std::wstring ToWide(const std::u16string& text);

}  // namespace shell
