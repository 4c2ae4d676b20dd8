// Out-of-memory on request: a test binary that links failing_allocation.cpp replaces the global
// `operator new(std::size_t, const std::nothrow_t&)`, so that the class libraries' allocations that
// report failure (they use the nothrow form) can be made to fail. Other allocations are left alone.
#pragma once

namespace testing_support {

// The next nothrow allocation on this thread returns null.
void FailNextNothrowAllocation();

} // namespace testing_support
