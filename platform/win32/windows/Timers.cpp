// Window timers. A timer does not queue messages: when it is due and nothing else is waiting, the queue
// makes one WM_TIMER for it; once that is taken, the next is due a period after this one was, so that
// a timer taken a little late keeps its pace, or a period after it was taken when that was a period or
// more late (no catch-up).
// A timer is never served early, but it may be served late, as on Windows, where WM_TIMER waits for
// an empty queue: a thread that waits wakes for timers of one period together when they fall due
// within half a period of each other, so that the steps of two effects take one wake-up a period, not
// two, the one due first served that much late at each.
#include <algorithm>
#include <limits>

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
                t.due = now - t.due < t.period ? t.due + t.period : now + t.period;
}

bool NextTimerWake(const MessageFilter& f, Millis& when) {
    const Timer* first = nullptr;
    ForEachTimer(f, [&](Window&, Timer& t) {
        if (!first || t.due < first->due)
            first = &t;
    });
    if (!first)
        return false;
    Millis wake = first->due;
    Millis otherPeriodDue = std::numeric_limits<Millis>::max();
    ForEachTimer(f, [&](Window&, Timer& t) {
        if (t.period != first->period)
            otherPeriodDue = std::min(otherPeriodDue, t.due);
        else if (t.due - first->due <= first->period / 2)
            wake = std::max(wake, t.due);
    });
    when = std::min(wake, otherPeriodDue);
    return true;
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
