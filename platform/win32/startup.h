// The program's entry point, called by the process start-up (winmain.cpp) with the program's module,
// no previous instance, the command line after the program's name, and SW_SHOWDEFAULT.
#pragma once

#include "win32/types.h"

#define SW_SHOWDEFAULT 10

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);
