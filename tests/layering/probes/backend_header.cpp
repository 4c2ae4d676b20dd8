// Must not compile: "backend/Screen.h" lies below the Windows API that code above the layer sees.
#include <windows.h>

#include "backend/Screen.h"
