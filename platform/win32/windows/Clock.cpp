// Milliseconds from the steady clock, and the fake clock for tests.
#include "windows/Internal.h"

#include <chrono>

#include "winuser.h"

namespace win32::detail {

FakeClock g_fakeClock;

Millis RealNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Millis Now() {
    return g_fakeClock.inUse ? g_fakeClock.now : RealNow();
}

bool FakeClockInUse() {
    return g_fakeClock.inUse;
}

void JumpFakeClockTo(Millis when) {
    if (when > g_fakeClock.now)
        g_fakeClock.now = when;
}

} // namespace win32::detail

// Wraps after 49.7 days, as on Windows.
DWORD WINAPI GetTickCount() {
    return static_cast<DWORD>(win32::detail::Now());
}
