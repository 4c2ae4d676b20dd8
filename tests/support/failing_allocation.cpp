// The replaced nothrow operator new: it forwards to the throwing one, so that what it allocates pairs
// with the ordinary operator delete (and with a sanitizer's), and returns null once when armed.
#include "failing_allocation.h"

#include <cstddef>
#include <new>

namespace {
thread_local bool t_failNext = false;
}

namespace testing_support {

void FailNextNothrowAllocation() {
    t_failNext = true;
}

} // namespace testing_support

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_failNext) {
        t_failNext = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
