// Test hook: a clock that moves only when told to, so that timer cadences can be checked exactly.
// While it is in use, the message loop never sleeps: where it would wait for a timer, the clock jumps
// to that timer's due time (after any input already queued).
#pragma once

#include <cstdint>

namespace win32::detail {

// On: starts at the real clock's time. Off: back to the real clock.
void UseFakeClock(bool on);
void AdvanceFakeClock(std::int64_t ms); // ignored unless positive

} // namespace win32::detail
