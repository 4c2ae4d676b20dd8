// Must not compile: ATK, like SDL, is one of the backend's libraries, out of reach above the Windows API.
#include <windows.h>

#include <atk/atk.h>
