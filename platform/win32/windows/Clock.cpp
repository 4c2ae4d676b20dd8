// Milliseconds from the steady clock, and the fake clock for tests.
#include "windows/Internal.h"

#include <chrono>

#include "winuser.h"

namespace win32::detail {

bool g_fake = false;
Millis g_fakeNow = 0;

Millis RealNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Millis Now() {
    return g_fake ? g_fakeNow : RealNow();
}

bool FakeClockInUse() {
    return g_fake;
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
