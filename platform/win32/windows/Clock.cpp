// Milliseconds from the steady clock, and the fake clock for tests.
#include "windows/Internal.h"

#include <chrono>

#include "winuser.h"

namespace win32::detail {
namespace {
bool g_fake = false;
Millis g_fakeNow = 0;

Millis RealNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Millis Now() {
    return g_fake ? g_fakeNow : RealNow();
}

void UseFakeClock(bool on) {
    if (on && !g_fake)
        g_fakeNow = RealNow();
    g_fake = on;
}

bool FakeClockInUse() {
    return g_fake;
}

void AdvanceFakeClock(Millis ms) {
    if (ms > 0)
        g_fakeNow += ms;
}

void JumpFakeClockTo(Millis when) {
    if (when > g_fakeNow)
        g_fakeNow = when;
}

} // namespace win32::detail

// Wraps after 49.7 days, as on Windows.
DWORD WINAPI GetTickCount() {
    return static_cast<DWORD>(win32::detail::Now());
}
