/*
 * Passes the command line to shell::Run and returns its result.
 */
#include "shell.h"

int main(int argc, char** argv) { return shell::Run(argc, argv); }
