// Placeholder until the window manager exists: no window has a framebuffer.
#include "win32/gdi_internal.h"

namespace win32::detail {
bool ResolveWindowSurface(HWND, WindowSurface&) { return false; }
void MarkWindowSurfaceChanged(HWND, const RECT&) {}
} // namespace win32::detail
