// The spans' bookkeeping outside the sweep: a new field, a field written from outside, a drop.
#include "RowSpans.h"

namespace water {

void FieldSpans::Reset(int width, int height) {
    const bool interior = width >= 3 && height >= 3;
    m_width = interior ? width : 0;
    m_height = interior ? height : 0;
    const auto rows = static_cast<std::size_t>(m_height);
    for (std::vector<Span>& spans : m_moving)
        spans.assign(rows, Span{});
    m_drawn.assign(rows, Span{});
    for (int row = 1; row + 1 < m_height; ++row)
        Drawn(row) = Interior();
    m_rows = InteriorRows();
}

void FieldSpans::AllMayMove() {
    for (int row = 1; row + 1 < m_height; ++row)
        Moving(0, row) = Moving(1, row) = Drawn(row) = Interior();
    m_rows = InteriorRows();
}

void FieldSpans::RowsSpread(Span rows) {
    m_rows = Union(m_rows, Clipped(Widened(rows, 1, 1), InteriorRows()));
}

void FieldSpans::Splashed(int map, int x, int y, int radius) {
    if (radius <= 0 || m_height == 0) // nothing raised, or no interior to raise
        return;
    // 64-bit so that any radius and centre clip without overflow.
    const std::int64_t r = radius;
    const std::int64_t firstRow = std::max<std::int64_t>(y - r, 1);
    const std::int64_t endRow = std::min<std::int64_t>(y + r, m_height - 1);
    const Span columns{static_cast<int>(std::clamp<std::int64_t>(x - r, 1, m_width)),
                       static_cast<int>(std::clamp<std::int64_t>(x + r, 1, m_width - 1))};
    if (columns.Empty())
        return;
    for (std::int64_t row = firstRow; row < endRow; ++row)
        Moving(map, static_cast<int>(row)) = Union(Moving(map, static_cast<int>(row)), columns);
    m_rows = Union(m_rows, Span{static_cast<int>(firstRow), static_cast<int>(endRow)});
}

} // namespace water
