// Must not compile: <SDL.h> lies below the Windows API that code above the layer sees.
#include <windows.h>

#include <SDL.h>
