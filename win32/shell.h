#pragma once
// The application shell on Win32: start-up, the message loop, and the one
// place where a failed handler is reported. It makes the application object
// (application.h), which owns the main window and the error boxes.

namespace shell {

// The whole program: start-up, loop, exit code 0. `showCommand` is the show
// command the process was started with (wWinMain's nCmdShow).
int Run(int showCommand);

}  // namespace shell
