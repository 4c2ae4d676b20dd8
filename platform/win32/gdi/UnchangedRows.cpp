// The last copy from each watched buffer is kept, and a copy from a buffer that overlaps another copy's
// buffer replaces that copy: what a read of the record says holds for the copy it follows only.
#include "gdi/UnchangedRows.h"

#include <algorithm>

namespace win32::detail {
namespace {

constexpr std::size_t kLeastWatchedBytes = 16 * 4096;
constexpr int kCopiesBetweenProtecting = 25;
constexpr std::size_t kKeptCopies = 8;

std::vector<LastCopy>& LastCopies() {
    static std::vector<LastCopy> copies;
    return copies;
}

bool Overlap(const CopyPlacement& a, const CopyPlacement& b) {
    return a.buffer < b.buffer + b.bufferWords && b.buffer < a.buffer + a.bufferWords;
}

std::size_t Bytes(const backend::PageSpan& span) {
    return span.end - span.first;
}

} // namespace

UnchangedRows::UnchangedRows(const CopyPlacement& placement, std::uint64_t versionBefore) {
    m_next.placement = placement;
    m_next.copiesUntilProtecting = kCopiesBetweenProtecting;
    const std::size_t bytes = placement.bufferWords * sizeof(std::uint32_t);
    if (!placement.window || bytes < kLeastWatchedBytes)
        return;
    m_watched = backend::WholePagesOf(placement.buffer, bytes);
    std::vector<LastCopy>& copies = LastCopies();
    const auto last = std::find_if(copies.begin(), copies.end(),
                                   [&](const LastCopy& c) { return c.placement == placement; });
    bool resting = false;
    if (last != copies.end() && last->restingFor > 0) {
        resting = true;
        m_next.restingFor = last->restingFor - 1;
        // The first read after the rest protects what was written meanwhile.
        m_next.copiesUntilProtecting = 1;
    } else if (last != copies.end() && last->versionAfter == versionBefore) {
        const bool protect = last->copiesUntilProtecting <= 1;
        m_known = backend::ReadWrittenPages(placement.buffer, bytes, protect, m_written);
        m_next.copiesUntilProtecting = protect ? kCopiesBetweenProtecting : last->copiesUntilProtecting - 1;
    }
    std::erase_if(copies, [&](const LastCopy& c) { return Overlap(c.placement, placement); });
    if (m_known) {
        std::size_t written = 0;
        for (const backend::PageSpan& span : m_written)
            written += Bytes(span);
        if (written > Bytes(m_watched) / 2) {
            m_next.restingFor = kCopiesBetweenProtecting;
            m_next.copiesUntilProtecting = 1;
        }
    }
    m_watching = resting || m_known;
    if (m_watching)
        return;
    // Watched afresh, every page protected before this copy reads the buffer: a write from now on
    // counts for the next copy.
    std::vector<backend::PageSpan> before;
    m_watching = backend::WatchWrites(placement.buffer, bytes) &&
                 backend::ReadWrittenPages(placement.buffer, bytes, true, before);
}

WordSpan UnchangedRows::PartThatMayHaveChanged(const std::uint32_t* row, std::size_t count) const {
    const WordSpan whole{0, count};
    if (!m_known)
        return whole;
    const auto first = reinterpret_cast<std::uintptr_t>(row);
    const std::uintptr_t end = first + count * sizeof *row;
    if (first < m_watched.first || end > m_watched.end)
        return whole;
    // The first written span that ends after the row begins, and the last that begins before it ends:
    // the part from the one to the other may have changed.
    const auto meets = [end](const backend::PageSpan& s) { return s.first < end; };
    const auto from =
        std::upper_bound(m_written.begin(), m_written.end(), first,
                         [](std::uintptr_t at, const backend::PageSpan& s) { return at < s.end; });
    if (from == m_written.end() || !meets(*from))
        return {};
    const auto to = std::partition_point(from, m_written.end(), meets) - 1;
    // Pages begin on word boundaries, and so does the row.
    return {(std::max(first, from->first) - first) / sizeof *row,
            (std::min(end, to->end) - first) / sizeof *row};
}

void UnchangedRows::Finish(std::uint64_t versionAfter) {
    if (!m_watching)
        return;
    std::vector<LastCopy>& copies = LastCopies();
    if (copies.size() >= kKeptCopies)
        copies.erase(copies.begin());
    m_next.versionAfter = versionAfter;
    copies.push_back(m_next);
}

} // namespace win32::detail
