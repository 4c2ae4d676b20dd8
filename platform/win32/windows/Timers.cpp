// Window timers. A timer does not queue messages: when it is due and nothing else is waiting, the queue
// makes one WM_TIMER for it; once that is taken, the next is due a full period later (no catch-up).
// Timers of one period share a wake-up, as timers share the system's clock tick on Windows: once one
// is served, another of the same period that falls due within half a period counts as due until the
// thread next waits. It comes early once, and from then on the two keep one phase, so the thread wakes
// once a period for both instead of once for each.
#include <algorithm>

#include "windows/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

constexpr UINT kMinimumPeriod = 10; // USER_TIMER_MINIMUM
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;

// The wake-up that timers of the last one served's period may still join.
struct Joinable {
    Millis period = 0;
    Millis from = 0, until = 0; // the span of the wake-up; due no later than `until`
    bool open = false;
};

Joinable& Joining() {
    static Joinable joining;
    return joining;
}

bool CountsAsDue(const Timer& t, Millis now) {
    const Joinable& j = Joining();
    return t.due <= now ||
           (j.open && now >= j.from && now <= j.until && t.period == j.period && t.due <= j.until);
}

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
        if (!CountsAsDue(t, now))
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
            if (t.id == id) {
                t.due = now + t.period;
                Joining() = Joinable{t.period, now, now + t.period / 2, true};
            }
}

void EndTimerJoining() {
    Joining().open = false;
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
