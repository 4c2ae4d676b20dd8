// Input: neutral SDL events become mouse and key messages for the right window, and window events
// become activation, minimise/restore and repainting. Also GetKeyState.
#include <array>

#include "backend/Events.h"
#include "windows/Internal.h"
#include "windows/WindowTable.h"

static_assert(backend::kLeft == MK_LBUTTON && backend::kRight == MK_RBUTTON && backend::kMiddle == MK_MBUTTON,
              "backend button bits are taken as MK_ flags");

namespace win32::detail {
namespace {

struct InputState {
    UINT buttons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    std::array<bool, 256> keys{};
    POINT cursor{0, 0};
    HWND under = nullptr; // the window the last mouse message went to, for WM_MOUSELEAVE
};

InputState& In() {
    static InputState* s = new InputState;
    return *s;
}

UINT KeyFlags() {
    const InputState& s = In();
    return s.buttons | (s.keys[VK_SHIFT] ? MK_SHIFT : 0) | (s.keys[VK_CONTROL] ? MK_CONTROL : 0);
}

bool Enabled(const Window* w) {
    return w && !(w->style & WS_DISABLED);
}

// The deepest visible, enabled window under a point of the top-level window's client area.
HWND HitTest(HWND top, POINT p) {
    Window* cur = FindWnd(top);
    for (bool descended = true; cur && descended;) {
        descended = false;
        for (HWND c : cur->children) {
            Window* cw = FindWnd(c);
            if (!cw || !(cw->style & WS_VISIBLE) || p.x < cw->rect.left || p.x >= cw->rect.right ||
                p.y < cw->rect.top || p.y >= cw->rect.bottom)
                continue;
            if (!Enabled(cw))
                break; // a disabled child takes no input, and hides what lies under it
            p.x -= cw->rect.left;
            p.y -= cw->rect.top;
            cur = cw;
            descended = true;
            break;
        }
    }
    return cur ? cur->handle : nullptr;
}

void OnMouse(const backend::Event& e, HWND top) {
    InputState& s = In();
    Window* tw = FindWnd(top);
    if (tw)
        s.cursor = {tw->rect.left + e.x, tw->rect.top + e.y};
    UINT message = WM_MOUSEMOVE;
    const UINT bit = e.button;
    if (e.kind == backend::EventKind::MouseMove) {
        s.buttons = e.buttons;
    } else if (e.kind == backend::EventKind::ButtonDown) {
        s.buttons |= bit;
        message = bit == MK_LBUTTON ? WM_LBUTTONDOWN : bit == MK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    } else {
        s.buttons &= ~bit;
        message = bit == MK_LBUTTON ? WM_LBUTTONUP : bit == MK_RBUTTON ? WM_RBUTTONUP : WM_MBUTTONUP;
    }
    HWND target = WindowManager().capture;
    if (!target) {
        if (!Enabled(tw)) {
            // As on Windows, a click on a disabled window brings forward the window it waits for.
            if (tw && e.kind == backend::EventKind::ButtonDown)
                HandActivationToOwned(top);
            return;
        }
        if (e.kind == backend::EventKind::ButtonDown && WindowManager().active != top)
            Activate(top);
        if (!FindWnd(top))
            return;
        target = HitTest(top, POINT{e.x, e.y});
    }
    Window* t = FindWnd(target);
    if (!t)
        return;
    s.under = target;
    const POINT origin = ClientOriginOnScreen(*t);
    QueueInputMessage(
        target, message, KeyFlags(),
        MAKELPARAM(static_cast<WORD>(s.cursor.x - origin.x), static_cast<WORD>(s.cursor.y - origin.y)));
}

void OnKey(const backend::Event& e) {
    InputState& s = In();
    const bool down = e.kind == backend::EventKind::KeyDown;
    const int vk = e.virtualKey;
    const bool wasDown = s.keys[vk];
    s.keys[vk] = down;
    const bool alt = s.keys[VK_MENU] || e.alt || vk == VK_MENU;
    // Keys go to the focus window, or to the active window when nothing has the focus, whichever screen
    // window the system gave them to: keys typed while a modal dialog comes up arrive at the owner it
    // has just disabled. Nothing is delivered into a disabled top-level window.
    HWND target = WindowManager().focus ? WindowManager().focus : WindowManager().active;
    if (!target || !Enabled(FindWnd(RootOf(target))))
        return;
    LPARAM lParam = 1; // repeat count
    if (alt)
        lParam |= LPARAM{KF_ALTDOWN} << 16;
    if (!down || wasDown || e.repeat)
        lParam |= LPARAM{1} << 30; // the key was down before
    if (!down)
        lParam |= LPARAM{1} << 31;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    QueueInputMessage(target, message, static_cast<WPARAM>(vk), lParam);
}

} // namespace

void TranslateInputEvent(const backend::Event& e) {
    HWND top = TopLevelOfScreen(e.window);
    Window* tw = FindWnd(top);
    switch (e.kind) {
    case backend::EventKind::MouseMove:
    case backend::EventKind::ButtonDown:
    case backend::EventKind::ButtonUp:
        OnMouse(e, top);
        break;
    case backend::EventKind::KeyDown:
    case backend::EventKind::KeyUp:
        OnKey(e);
        break;
    case backend::EventKind::CloseRequest:
        if (Enabled(tw))
            QueueInputMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case backend::EventKind::Minimized:
        if (tw) {
            tw->style |= WS_MINIMIZE;
            HideOwnedWindows(top);
        }
        break;
    case backend::EventKind::Restored:
        if (!tw)
            break;
        if (tw->style & WS_MINIMIZE) {
            tw->style &= ~WS_MINIMIZE;
            InvalidateTree(top);
            MarkWholeSurfaceChanged(top);
        }
        ShowOwnedWindows(top);
        break;
    case backend::EventKind::Exposed:
        if (tw) {
            InvalidateTree(top);
            MarkWholeSurfaceChanged(top);
        }
        break;
    case backend::EventKind::Moved:
        if (tw)
            NoteScreenMoved(top, e.x, e.y);
        break;
    case backend::EventKind::PointerLeft:
        // The window under the pointer hears that it left (a hot button drops its hover look), unless
        // a capture keeps the mouse.
        if (!WindowManager().capture && In().under && RootOf(In().under) == top)
            QueueInputMessage(In().under, WM_MOUSELEAVE, 0, 0);
        In().under = nullptr;
        break;
    case backend::EventKind::FocusGained:
        // Follow the system's keyboard focus, unless a later change has made this event stale. A
        // disabled window that the system activates (a click, alt-tab, the taskbar) hands the
        // activation on to the window it waits for, which keeps the keyboard.
        if (!tw || !(tw->style & WS_VISIBLE) || !backend::HasKeyboardFocus(e.window))
            break;
        if (!Enabled(tw))
            HandActivationToOwned(top);
        else if (WindowManager().active != top)
            Activate(top);
        break;
    case backend::EventKind::FocusLost:
        // The system gave the keyboard to another program: the active window loses the activation and
        // its focus, as on Windows, and gets them back with the keyboard. A loss that a later change
        // has made stale (the keyboard with another of the program's windows, or the activation
        // already moved on by the program) is none.
        if (tw && WindowManager().active == top && !backend::AnyHasKeyboardFocus())
            Activate(nullptr);
        break;
    }
}

POINT CursorPos() {
    return In().cursor;
}

} // namespace win32::detail

using namespace win32::detail;

// Down keys and buttons have the high bit set (a negative value).
SHORT WINAPI GetKeyState(int nVirtKey) {
    const InputState& s = In();
    bool down = false;
    switch (nVirtKey) {
    case VK_LBUTTON:
        down = s.buttons & MK_LBUTTON;
        break;
    case VK_RBUTTON:
        down = s.buttons & MK_RBUTTON;
        break;
    case VK_MBUTTON:
        down = s.buttons & MK_MBUTTON;
        break;
    default:
        down = nVirtKey >= 0 && nVirtKey < 256 && s.keys[static_cast<std::size_t>(nVirtKey)];
        break;
    }
    return down ? static_cast<SHORT>(0x8000) : SHORT{0};
}
