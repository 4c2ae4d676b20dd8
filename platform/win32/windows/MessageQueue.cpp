// The thread's one message queue. GetMessageW serves, in this order: posted messages, the
// quit request, input (SDL events are turned into messages only now), WM_PAINT, WM_TIMER. When nothing
// is left the thread waits for input or the next due timer. What a message drew reaches the screen
// when its dispatch ends, so a timer that is always due (a step slower than its period) cannot keep
// frames off the screen.
#include <algorithm>
#include <climits>
#include <deque>

#include "backend/Events.h"
#include "windows/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quitCode = 0;
};

Queue& ThreadQueue() {
    static Queue* q = new Queue;
    return *q;
}

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), CursorPos()};
    return m;
}

// The first message of `queue` that the filter accepts, or the end.
std::deque<MSG>::iterator FindIn(std::deque<MSG>& queue, const MessageFilter& f) {
    return std::find_if(queue.begin(), queue.end(), [&](const MSG& m) { return f.Takes(m.hwnd, m.message); });
}

// Takes the first message of `queue` that the filter accepts.
bool TakeFrom(std::deque<MSG>& queue, const MessageFilter& f, MSG& out) {
    const auto it = FindIn(queue, f);
    if (it == queue.end())
        return false;
    out = *it;
    queue.erase(it);
    return true;
}

bool InputWaiting(const MessageFilter& f) {
    return FindIn(ThreadQueue().input, f) != ThreadQueue().input.end();
}

// Converts SDL events until a message the filter takes is queued or no event is left. One at a time,
// so each event is routed with the capture and focus of the moment it is read.
void FetchInput(const MessageFilter& f) {
    backend::Event e;
    while (!InputWaiting(f) && backend::PollEvent(e))
        TranslateInputEvent(e);
}

bool Next(MSG& out, const MessageFilter& f) {
    Queue& q = ThreadQueue();
    if (TakeFrom(q.posted, f, out))
        return true;
    if (q.quit) {
        out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        q.quit = false;
        return true;
    }
    FetchInput(f);
    if (TakeFrom(q.input, f, out))
        return true;
    if (HWND h = FindWindowToPaint(f)) {
        out = Make(h, WM_PAINT, 0, 0);
        return true;
    }
    DueTimer t;
    const Millis now = Now();
    if (FindDueTimer(f, now, t)) {
        out = Make(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc));
        TimerServed(t.hwnd, t.id, now);
        return true;
    }
    return false;
}

// Blocks until input arrives or the thread's timers want it awake (NextTimerWake). With the fake
// clock, the clock jumps to that moment instead.
void Wait(const MessageFilter& f) {
    Millis wake = 0;
    const bool timer = NextTimerWake(f, wake);
    backend::Event e;
    if (FakeClockInUse()) {
        if (backend::PollEvent(e))
            TranslateInputEvent(e);
        else if (timer)
            JumpFakeClockTo(wake);
        else if (backend::WaitEvent(e, -1))
            TranslateInputEvent(e);
        return;
    }
    int timeout = -1;
    if (timer) {
        const Millis left = wake - Now();
        timeout = left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
    }
    if (backend::WaitEvent(e, timeout))
        TranslateInputEvent(e);
}

bool CheckFilterWindow(HWND hwnd) {
    if (hwnd && hwnd != kThreadMessagesOnly && !FindWndOrSetError(hwnd)) {
        return false;
    }
    return true;
}

} // namespace

bool MessageFilter::TakesWindow(HWND hwnd) const {
    if (!window)
        return true;
    if (window == kThreadMessagesOnly)
        return hwnd == nullptr;
    return hwnd && InTree(window, hwnd);
}

bool MessageFilter::TakesMessage(UINT message) const {
    if (first == 0 && last == 0)
        return true;
    return first <= last ? (message >= first && message <= last) : (message >= first || message <= last);
}

void QueueInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadQueue().input.push_back(Make(hwnd, message, wParam, lParam));
}

void DropMessagesOf(HWND hwnd) {
    for (std::deque<MSG>* q : {&ThreadQueue().posted, &ThreadQueue().input})
        std::erase_if(*q, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

} // namespace win32::detail

using namespace win32::detail;

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !FindWndOrSetError(hWnd)) {
        return FALSE;
    }
    ThreadQueue().posted.push_back(Make(hWnd, Msg, wParam, lParam));
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    ThreadQueue().quit = true;
    ThreadQueue().quitCode = nExitCode;
}

// Returns 0 for WM_QUIT, -1 for a filter window that does not exist, TRUE otherwise.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const MessageFilter f{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        if (!CheckFilterWindow(hWnd))
            return -1;
        if (Next(*lpMsg, f))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        PresentChangedSurfaces();
        Wait(f);
    }
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return 0;
    }
    WNDPROC proc = w->proc; // the struct may be gone once the procedure returns
    return proc ? proc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        PresentChangedSurfaces();
        return 0;
    }
    if (!lpMsg->hwnd)
        return 0;
    const LRESULT result = SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    PresentChangedSurfaces();
    return result;
}

// Key-downs that make a character post it, as TranslateMessage does (a US keyboard layout).
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg)
        return FALSE;
    const UINT m = lpMsg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN)
        return m == WM_KEYUP || m == WM_SYSKEYUP;
    const int vk = static_cast<int>(lpMsg->wParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    WCHAR c = 0;
    if (vk >= 'A' && vk <= 'Z')
        c = control ? static_cast<WCHAR>(vk - 'A' + 1) : static_cast<WCHAR>(shift ? vk : vk + ('a' - 'A'));
    else if (vk >= '0' && vk <= '9')
        c = shift ? L")!@#$%^&*("[vk - '0'] : static_cast<WCHAR>(vk);
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
        c = static_cast<WCHAR>(vk == VK_RETURN ? L'\r' : vk == VK_ESCAPE ? 0x1B : vk);
    if (c)
        PostMessageW(lpMsg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c),
                     lpMsg->lParam);
    return TRUE;
}
