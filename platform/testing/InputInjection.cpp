// Test hook: injected input goes through SDL's queue like real input.
#include "testing/InputInjection.h"

#include "backend/EventInjection.h"
#include "windows/Internal.h"

using namespace win32::detail;

namespace {

backend::ScreenId ScreenOf(HWND topLevel) {
    Window* w = FindWnd(topLevel);
    return w && !w->IsChildWindow() ? w->screen : 0;
}

bool InjectWindow(HWND topLevel, backend::EventKind kind) {
    const backend::ScreenId id = ScreenOf(topLevel);
    if (id)
        backend::InjectWindowEvent(id, kind);
    return id != 0;
}

} // namespace

namespace win32::test {

bool InjectMouseMove(HWND topLevel, int x, int y, UINT mkButtons) {
    const backend::ScreenId id = ScreenOf(topLevel);
    if (!id)
        return false;
    // The backend's button bits are the MK_ flags; it ignores the others (MK_SHIFT, MK_CONTROL).
    backend::InjectMouseMove(id, x, y, mkButtons);
    return true;
}

bool InjectMouseButton(HWND topLevel, UINT buttonMessage, int x, int y) {
    const backend::ScreenId id = ScreenOf(topLevel);
    unsigned button = 0;
    bool down = false;
    switch (buttonMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        button = backend::kLeft;
        down = buttonMessage == WM_LBUTTONDOWN;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        button = backend::kRight;
        down = buttonMessage == WM_RBUTTONDOWN;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        button = backend::kMiddle;
        down = buttonMessage == WM_MBUTTONDOWN;
        break;
    default:
        return false;
    }
    if (!id)
        return false;
    backend::InjectMouseButton(id, button, down, x, y);
    return true;
}

bool InjectKey(HWND topLevel, int vk, bool down) {
    const backend::ScreenId id = ScreenOf(topLevel);
    if (!id)
        return false;
    backend::InjectKey(id, vk, down);
    return true;
}

bool InjectCloseRequest(HWND topLevel) {
    return InjectWindow(topLevel, backend::EventKind::CloseRequest);
}
bool InjectPointerLeft(HWND topLevel) {
    return InjectWindow(topLevel, backend::EventKind::PointerLeft);
}
bool InjectMinimized(HWND topLevel) {
    return InjectWindow(topLevel, backend::EventKind::Minimized);
}
bool InjectRestored(HWND topLevel) {
    return InjectWindow(topLevel, backend::EventKind::Restored);
}
bool InjectExposed(HWND topLevel) {
    return InjectWindow(topLevel, backend::EventKind::Exposed);
}

} // namespace win32::test
