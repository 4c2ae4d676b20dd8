// Must not compile: "windows/WindowTable.h" lies below the Windows API that code above the layer sees.
#include <windows.h>

#include "windows/WindowTable.h"
