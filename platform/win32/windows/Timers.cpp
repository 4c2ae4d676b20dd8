// Window timers. A timer does not queue messages: when it is due and nothing else is waiting, the queue
// makes one WM_TIMER for it; once that is taken, the next is due a full period later (no catch-up).
#include <algorithm>

#include "windows/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

constexpr UINT kMinimumPeriod = 10; // USER_TIMER_MINIMUM
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;

// Calls fn(window, timer) for the timers of every window the filter takes.
template <typename Fn> void ForEachTimer(const MessageFilter& f, Fn&& fn) {
    if (!f.TakesMessage(WM_TIMER))
        return;
    WindowManager().windows.ForEach([&](std::uintptr_t, Window& w) {
        if (!f.TakesWindow(w.handle))
            return;
        for (Timer& t : w.timers)
            fn(w, t);
    });
}

} // namespace

bool FindDueTimer(const MessageFilter& f, Millis now, DueTimer& out) {
    const Timer* best = nullptr;
    ForEachTimer(f, [&](Window& w, Timer& t) {
        if (t.due > now)
            return;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) {
            best = &t;
            out = DueTimer{w.handle, t.id, t.proc};
        }
    });
    return best != nullptr;
}

void TimerServed(HWND hwnd, UINT_PTR id, Millis now) {
    if (Window* w = FindWnd(hwnd))
        for (Timer& t : w->timers)
            if (t.id == id)
                t.due = now + t.period;
}

bool NextTimerDue(const MessageFilter& f, Millis& when) {
    bool any = false;
    ForEachTimer(f, [&](Window&, Timer& t) {
        if (!any || t.due < when)
            when = t.due;
        any = true;
    });
    return any;
}

} // namespace win32::detail

using namespace win32::detail;

// Window timers only: a timer without a window is not offered. Setting an existing id again restarts
// it with the new period.
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return 0;
    }
    const Millis period = std::clamp(uElapse, kMinimumPeriod, kMaximumPeriod);
    const Millis due = Now() + period;
    for (Timer& t : w->timers) {
        if (t.id == nIDEvent) {
            t.period = period;
            t.due = due;
            t.proc = lpTimerFunc;
            return nIDEvent ? nIDEvent : 1;
        }
    }
    w->timers.push_back(Timer{nIDEvent, period, due, lpTimerFunc, ++WindowManager().timerOrder});
    return nIDEvent ? nIDEvent : 1; // nonzero means success, even for id 0
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return FALSE;
    }
    const auto n = std::erase_if(w->timers, [uIDEvent](const Timer& t) { return t.id == uIDEvent; });
    return n ? TRUE : FALSE;
}
