// Test hook: sets the fake clock that windows/Clock.cpp reads.
#include "testing/FakeClock.h"

#include "windows/Internal.h"

namespace win32::detail {

void UseFakeClock(bool on) {
    if (on && !g_fakeClock.inUse)
        g_fakeClock.now = RealNow();
    g_fakeClock.inUse = on;
}

void AdvanceFakeClock(std::int64_t ms) {
    if (ms > 0)
        g_fakeClock.now += ms;
}

} // namespace win32::detail
