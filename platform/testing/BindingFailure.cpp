// Test hook: sets the flag that atl/Binding.cpp checks before it allocates a binding.
#include "testing/BindingFailure.h"

namespace atl::detail {

extern thread_local bool t_failNextBindingAllocation; // defined in atl/Binding.cpp

void FailNextBindingAllocation() {
    t_failNextBindingAllocation = true;
}

} // namespace atl::detail
