// Test hooks: set the flags that atl/Binding.cpp and wtl/AppModule.cpp check before they allocate.
#include "testing/AllocationFailures.h"

#include <atomic>

namespace atl::detail {

extern thread_local bool t_failNextBindingAllocation; // defined in atl/Binding.cpp

void FailNextBindingAllocation() {
    t_failNextBindingAllocation = true;
}

} // namespace atl::detail

namespace wtl::detail {

extern std::atomic<bool> g_failNextModuleAllocation; // defined in wtl/AppModule.cpp

void FailNextModuleAllocation() {
    g_failNextModuleAllocation = true;
}

} // namespace wtl::detail
