// What the thread's queue holds, seen as a program's message loop sees it: through GetMessageW, which
// waits. A stop timer on a window of its own, due a short while ahead, ends that wait: timers are served
// after every other message, and the stop after every timer due before it, so each message that is
// waiting comes before the stop, and so does a timer that falls due meanwhile. With the fake clock the
// call jumps to the stop's due time when nothing else comes first. A message that never stops coming
// (a WM_PAINT nobody answers, a handler that posts itself again) would keep the stop away for good, so
// the wait also ends, as a failure, after more messages than any test has waiting.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/window_class.h"
#include <windows.h>

namespace testing_support {

// Runs GetMessageW until the stop comes, handing every other message (WM_QUIT too) to `take`.
inline void TakeUntilStop(const std::function<void(const MSG&)>& take) {
    constexpr UINT_PTR kStopId = 0x5709;
    constexpr UINT kStopAfter = 10; // the shortest period a timer has
    constexpr int kMostWaiting = 1000;
    static const bool registered = RegisterTestClass(L"StopTimer", DefWindowProcW);
    (void)registered;
    // The timer ends with its window.
    HWND stop = CreateWindowExW(0, L"StopTimer", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetTimer(stop, kStopId, kStopAfter, nullptr);
    MSG m;
    int taken = 0;
    while (GetMessageW(&m, nullptr, 0, 0) != -1 && !(m.message == WM_TIMER && m.hwnd == stop)) {
        if (++taken > kMostWaiting) {
            ADD_FAILURE() << "message " << m.message << " keeps coming back: the queue never empties";
            break;
        }
        take(m);
    }
    DestroyWindow(stop);
}

// The messages waiting now, taken off the queue without being dispatched, in the order they are served.
inline std::vector<MSG> TakeWaiting() {
    std::vector<MSG> taken;
    TakeUntilStop([&](const MSG& m) { taken.push_back(m); });
    return taken;
}

// Dispatches everything that is waiting, and what that dispatching queues, without waiting for more.
inline void DispatchWaiting() {
    TakeUntilStop([](const MSG& m) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    });
}

} // namespace testing_support
