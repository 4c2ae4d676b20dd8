// The message queue's side of the timers: which is due, when the next one will be, serving one.
#pragma once

#include "win32/clock_internal.h"
#include "win32/message_internal.h"

namespace win32::detail {

struct DueTimer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
};

// The due timer the filter takes that fell due first; false when none is due.
bool FindDueTimer(const MessageFilter& filter, Millis now, DueTimer& timer);
// The timer's WM_TIMER has been taken from the queue: the next one comes a period from now.
void TimerServed(HWND hwnd, UINT_PTR id, Millis now);
// The earliest time at which a timer the filter takes falls due; false when there is none.
bool NextTimerDue(const MessageFilter& filter, Millis& when);

} // namespace win32::detail
