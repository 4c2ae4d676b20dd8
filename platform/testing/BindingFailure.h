// Test hook: a window binding whose allocation fails, to reach the class libraries' out-of-memory paths.
#pragma once

namespace atl::detail {

// The next binding allocation on this thread fails.
void FailNextBindingAllocation();

} // namespace atl::detail
