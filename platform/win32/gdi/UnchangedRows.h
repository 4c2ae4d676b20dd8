// The rows a repeated SetDIBitsToDevice need not read again. The effect copies its whole picture to the
// window every step, though its water moves in a few rows. When a copy goes to the same place as the
// last copy from the same buffer, and nothing else has drawn on the window since, a row whose memory the
// process has not written since then still shows on the window as the buffer holds it, and of a row that
// spans pages, only the part on pages written since need be read. The kernel says which pages were
// written (backend/WrittenPages.h).
// Pages written at one copy are likely written again before the next, and a protected page costs a
// fault at its first write: so written pages stay unprotected, to be read at every copy, and only every
// 25th copy protects them again, to find those that went quiet. A copy that finds most of its buffer
// written (stormy water, stirring) leaves the record alone for the next 25 copies, which compare every
// row: reading the record would save them nothing.
// Leaves out: buffers of fewer than 16 pages, memory DCs, and kernels without the record of written
// pages: there every row is compared, as on a first copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/WrittenPages.h"
#include "gdi/ChangedCopy.h"
#include "gdi/Internal.h"

namespace win32::detail {

// All that decides which buffer word a copy puts on which surface word.
struct CopyPlacement {
    const std::uint32_t* buffer = nullptr;
    std::size_t bufferWords = 0; // the scan lines the copy may read
    std::int64_t bufferWidth = 0, firstScan = 0;
    bool bottomUp = false;
    std::int64_t xDest = 0, yDest = 0, width = 0, height = 0, xSrc = 0, ySrc = 0;
    HWND window = nullptr;
    const std::uint32_t* surface = nullptr;
    std::ptrdiff_t pitch = 0;
    std::int64_t surfaceWidth = 0, surfaceHeight = 0, originX = 0, originY = 0;
    std::int64_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    bool operator==(const CopyPlacement&) const = default;
};

// What a copy leaves for the next copy from the same buffer.
struct LastCopy {
    CopyPlacement placement;
    std::uint64_t versionAfter = 0; // the surface's version after the copy
    int copiesUntilProtecting = 0;
    int restingFor = 0; // copies still to compare every row without reading the record
};

class UnchangedRows {
public:
    // Starts a copy onto a window's surface whose version, before this copy drew, was `versionBefore`.
    UnchangedRows(const CopyPlacement& placement, std::uint64_t versionBefore);
    // The part of the buffer's words [row, row + count) that may differ from what the last copy left on
    // the surface: empty for a row nobody wrote, the whole row when that is not known.
    WordSpan PartThatMayHaveChanged(const std::uint32_t* row, std::size_t count) const;
    // Ends the copy, given the surface's version after it, so that the next copy may skip from here.
    void Finish(std::uint64_t versionAfter);

private:
    LastCopy m_next;
    bool m_known = false;    // m_written tells which rows this copy must read
    bool m_watching = false; // the next copy from this buffer can know
    backend::PageSpan m_watched;
    std::vector<backend::PageSpan> m_written;
};

} // namespace win32::detail
