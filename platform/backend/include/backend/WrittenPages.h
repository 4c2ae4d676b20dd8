// Which pages of a buffer the process has written: the kernel's own record of first writes to
// write-protected pages, so that a buffer copied again and again need only be read where it changed.
// Offers: starting to watch the whole pages of a buffer, and reading the pages written since they were
// last protected, optionally protecting them again.
// Leaves out: kernels without the record (before Linux 6.7, or where userfaultfd is refused), where
// nothing can be watched; pages only partly inside a buffer; writes by other processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace backend {

// Addresses [first, end) of whole pages.
struct PageSpan {
    std::uintptr_t first = 0, end = 0;
};

// The whole pages inside [begin, begin + bytes); empty when there are none.
PageSpan WholePagesOf(const void* begin, std::size_t bytes);

// Starts watching the whole pages inside the buffer; false when the kernel cannot. Every page counts as
// written until a read protects it.
bool WatchWrites(const void* begin, std::size_t bytes);

// The spans of the buffer's whole pages written since each was last protected, in address order. With
// `protectAgain` those pages are protected in the same step, so that a later read tells only what is
// written from now on; without it they stay as they are, and a page written often costs nothing more.
// False when any of the pages is not watched (the buffer went, and another took its addresses): then
// nothing is known about them.
bool ReadWrittenPages(const void* begin, std::size_t bytes, bool protectAgain,
                      std::vector<PageSpan>& written);

} // namespace backend
