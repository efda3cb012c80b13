/*
 * Windows entry point; the process exit code is whatever shell::Run returns.
 */
#include "shell.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    return shell::Run(showCommand);
}
