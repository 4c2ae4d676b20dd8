// Test hook: input as the system would deliver it to a top-level window. Each call puts an event into
// SDL's queue, so the input takes the path real input takes and becomes messages when the queue is
// next asked for one.
// Offers: mouse moves and buttons at client coordinates of the top-level window, keys by virtual-key
// code (hold VK_MENU for Alt combinations), the close request, minimise, restore and expose.
// All return false for a window that has no screen window.
#pragma once

#include <windows.h>

namespace win32::test {

bool InjectMouseMove(HWND topLevel, int x, int y,
                     UINT mkButtons = 0); // MK_LBUTTON/MK_RBUTTON/MK_MBUTTON held
bool InjectMouseButton(HWND topLevel, UINT buttonMessage, int x, int y); // WM_LBUTTONDOWN ... WM_MBUTTONUP
bool InjectKey(HWND topLevel, int vk, bool down);
bool InjectCloseRequest(HWND topLevel);
bool InjectPointerLeft(HWND topLevel);
bool InjectMinimized(HWND topLevel);
bool InjectRestored(HWND topLevel);
bool InjectExposed(HWND topLevel);

} // namespace win32::test
