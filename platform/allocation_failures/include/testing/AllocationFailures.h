// Test hooks: allocations of the class libraries that fail, to reach their out-of-memory paths.
#pragma once

namespace atl::detail {
// The next window-binding allocation on this thread fails.
void FailNextBindingAllocation();
} // namespace atl::detail

namespace wtl::detail {
// The next CAppModule::Init finds its table of message loops cannot be allocated.
void FailNextModuleAllocation();
} // namespace wtl::detail
