// Input: neutral SDL events become mouse and key messages for the right window, and window events
// become activation, minimise/restore and repainting. Also GetKeyState and GetCursorPos.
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
        if (!Enabled(tw))
            return;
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

void OnKey(const backend::Event& e, HWND top) {
    InputState& s = In();
    const bool down = e.kind == backend::EventKind::KeyDown;
    const int vk = VirtualKeyOf(e.key);
    const bool wasDown = s.keys[vk];
    s.keys[vk] = down;
    const bool alt = s.keys[VK_MENU] || e.alt || vk == VK_MENU;
    // Keys go to the focus window, or to the active window when nothing has the focus; nothing that
    // arrives at a disabled window, or would reach one, is delivered.
    if (!top || !Enabled(FindWnd(top)))
        return;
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
        OnKey(e, top);
        break;
    case backend::EventKind::CloseRequest:
        if (Enabled(tw))
            QueueInputMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case backend::EventKind::Minimized:
        if (tw)
            tw->style |= WS_MINIMIZE;
        break;
    case backend::EventKind::Restored:
        if (tw && (tw->style & WS_MINIMIZE)) {
            tw->style &= ~WS_MINIMIZE;
            InvalidateTree(top);
            MarkWholeSurfaceChanged(top);
        }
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
        // Follow the system's keyboard focus, unless a later change has made this event stale.
        if (Enabled(tw) && (tw->style & WS_VISIBLE) && WindowManager().active != top &&
            backend::HasKeyboardFocus(e.window))
            Activate(top);
        break;
    }
}

POINT CursorPos() {
    return In().cursor;
}

namespace {

struct KeyCode {
    backend::Key key;
    int vk;
};
const KeyCode kKeyCodes[] = {
    {backend::Key::Backspace, VK_BACK},  {backend::Key::Tab, VK_TAB},
    {backend::Key::Return, VK_RETURN},   {backend::Key::Shift, VK_SHIFT},
    {backend::Key::Control, VK_CONTROL}, {backend::Key::Alt, VK_MENU},
    {backend::Key::Pause, VK_PAUSE},     {backend::Key::Escape, VK_ESCAPE},
    {backend::Key::Space, VK_SPACE},     {backend::Key::PageUp, VK_PRIOR},
    {backend::Key::PageDown, VK_NEXT},   {backend::Key::End, VK_END},
    {backend::Key::Home, VK_HOME},       {backend::Key::Left, VK_LEFT},
    {backend::Key::Up, VK_UP},           {backend::Key::Right, VK_RIGHT},
    {backend::Key::Down, VK_DOWN},       {backend::Key::Insert, VK_INSERT},
    {backend::Key::Delete, VK_DELETE},
};

// Letters and digits have their ASCII capitals as codes; F1 to F12 follow each other.
struct KeyCodeRun {
    backend::Key key;
    int vk;
    int count;
};
const KeyCodeRun kKeyCodeRuns[] = {
    {backend::Key::A, 'A', 26}, {backend::Key::Digit0, '0', 10}, {backend::Key::F1, VK_F1, 12}};

} // namespace

int VirtualKeyOf(backend::Key key) {
    const int n = static_cast<int>(key);
    for (const KeyCodeRun& r : kKeyCodeRuns)
        if (n >= static_cast<int>(r.key) && n < static_cast<int>(r.key) + r.count)
            return r.vk + (n - static_cast<int>(r.key));
    for (const KeyCode& k : kKeyCodes)
        if (k.key == key)
            return k.vk;
    return 0;
}

backend::Key KeyOfVirtualKey(int vk) {
    for (const KeyCodeRun& r : kKeyCodeRuns)
        if (vk >= r.vk && vk < r.vk + r.count)
            return static_cast<backend::Key>(static_cast<int>(r.key) + (vk - r.vk));
    for (const KeyCode& k : kKeyCodes)
        if (k.vk == vk)
            return k.key;
    return backend::Key::None;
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

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint)
        return FALSE;
    *lpPoint = In().cursor;
    return TRUE;
}
