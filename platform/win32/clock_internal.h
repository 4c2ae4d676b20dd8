// The monotonic clock behind timers, message times and GetTickCount, with a hook for tests to drive
// it by hand.
#pragma once

#include <cstdint>

namespace win32::detail {

using Millis = std::int64_t;

Millis Now(); // milliseconds of std::chrono::steady_clock, or of the fake clock while it is in use

// Test hook. While the fake clock is in use, time moves only when AdvanceFakeClock is called or when
// the message loop would wait: then it jumps straight to the moment it would have waited for (the
// next due timer), after taking any input already there. Starts at the real clock's time.
void UseFakeClock(bool on);
bool FakeClockInUse();
void AdvanceFakeClock(Millis ms);
void JumpFakeClockTo(Millis when); // never backwards

} // namespace win32::detail
