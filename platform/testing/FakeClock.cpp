// Test hook: sets the fake clock that windows/Clock.cpp reads.
#include "testing/FakeClock.h"

#include "windows/Internal.h"

namespace win32::detail {

void UseFakeClock(bool on) {
    if (on && !g_fake)
        g_fakeNow = RealNow();
    g_fake = on;
}

void AdvanceFakeClock(std::int64_t ms) {
    if (ms > 0)
        g_fakeNow += ms;
}

} // namespace win32::detail
