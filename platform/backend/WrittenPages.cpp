// The record of written pages is userfaultfd's asynchronous write protection: the kernel lets a write
// to a protected page through at once and notes the page as written. /proc/self/pagemap's PAGEMAP_SCAN
// reads the noted pages, and may protect them again in the same step. Both came with Linux 6.7; the
// system's headers may be older, so the few names of that interface are given here, as the kernel
// defines them.
#include "backend/WrittenPages.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <iterator>

namespace backend {
namespace {

constexpr int kUserModeOnly = 1; // userfaultfd's flag: only faults of user code, allowed unprivileged
constexpr std::uint64_t kWriteProtectUnpopulated = 1u << 13, kWriteProtectAsync = 1u << 15;

struct ScannedRegion {
    std::uint64_t start, end, categories;
};
struct ScanRequest {
    std::uint64_t size, flags, start, end, walkEnd, regions, regionCount, maxPages, categoryInverted,
        categoryMask, categoryAnyOfMask, returnMask;
};
constexpr unsigned long kPagemapScan = _IOWR('f', 16, ScanRequest);
constexpr std::uint64_t kProtectMatching = 1u << 0, kRefuseUnwatched = 1u << 1;
constexpr std::uint64_t kPageWritten = 1u << 1;

// The process's userfaultfd, which no one reads (the protection is asynchronous), and its pagemap.
class Record {
public:
    static const Record& Get() {
        static const Record record;
        return record;
    }
    bool Works() const { return m_faults >= 0 && m_pagemap >= 0; }
    int Faults() const { return m_faults; }
    int Pagemap() const { return m_pagemap; }

private:
    Record() {
        const long fd = syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | kUserModeOnly);
        if (fd < 0)
            return;
        uffdio_api api{};
        api.api = UFFD_API;
        api.features = kWriteProtectUnpopulated | kWriteProtectAsync;
        const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        if (ioctl(static_cast<int>(fd), UFFDIO_API, &api) != 0 || pagemap < 0) {
            close(static_cast<int>(fd));
            if (pagemap >= 0)
                close(pagemap);
            return;
        }
        m_faults = static_cast<int>(fd);
        m_pagemap = pagemap;
    }
    int m_faults = -1, m_pagemap = -1;
};

} // namespace

PageSpan WholePagesOf(const void* begin, std::size_t bytes) {
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
    return first < end ? PageSpan{first, end} : PageSpan{};
}

bool WatchWrites(const void* begin, std::size_t bytes) {
    const Record& record = Record::Get();
    const PageSpan pages = WholePagesOf(begin, bytes);
    if (!record.Works() || pages.first == pages.end)
        return false;
    uffdio_register watch{};
    watch.range.start = pages.first;
    watch.range.len = pages.end - pages.first;
    watch.mode = UFFDIO_REGISTER_MODE_WP;
    return ioctl(record.Faults(), UFFDIO_REGISTER, &watch) == 0;
}

bool ReadWrittenPages(const void* begin, std::size_t bytes, bool protectAgain,
                      std::vector<PageSpan>& written) {
    written.clear();
    const Record& record = Record::Get();
    const PageSpan pages = WholePagesOf(begin, bytes);
    if (!record.Works() || pages.first == pages.end)
        return false;
    ScannedRegion regions[64];
    ScanRequest scan{};
    scan.size = sizeof scan;
    scan.flags = kRefuseUnwatched | (protectAgain ? kProtectMatching : 0);
    scan.start = pages.first;
    scan.end = pages.end;
    scan.regions = reinterpret_cast<std::uintptr_t>(regions);
    scan.regionCount = std::size(regions);
    scan.categoryMask = kPageWritten;
    scan.returnMask = kPageWritten;
    // The kernel stops early when the regions are full; the rest is asked for from where it stopped.
    for (;;) {
        const int found = ioctl(record.Pagemap(), kPagemapScan, &scan);
        if (found < 0) {
            written.clear();
            return false;
        }
        for (int k = 0; k < found; ++k)
            written.push_back(
                {static_cast<std::uintptr_t>(regions[k].start), static_cast<std::uintptr_t>(regions[k].end)});
        if (scan.walkEnd >= scan.end)
            return true;
        if (scan.walkEnd <= scan.start) {
            written.clear();
            return false;
        }
        scan.start = scan.walkEnd;
    }
}

} // namespace backend
