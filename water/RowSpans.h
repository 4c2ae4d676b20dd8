// Where the water of a field may move: for each row of each height map, the columns outside which
// every cell holds 0, and for each row of the output, the columns outside which it shows the source
// as water at rest does. The writers of the maps keep them (water/Sweep.h, CWaterEffect::Splash), so
// that a tick works only where the water moves. Spans cover interior columns only; they may be wider
// than the cells that move, never narrower.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace water {

// Columns first .. end - 1 of a row (or rows first .. end - 1 of a field); empty when end <= first.
struct Span {
    int first = 0, end = 0;

    bool Empty() const { return end <= first; }
    int Count() const { return end - first; }
};

inline Span Union(Span a, Span b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

// `left` more columns before the span and `right` after it; an empty span stays empty.
inline Span Widened(Span a, int left, int right) {
    return a.Empty() ? a : Span{a.first - left, a.end + right};
}

inline Span Clipped(Span a, Span to) {
    const Span c{std::max(a.first, to.first), std::min(a.end, to.end)};
    return c.Empty() ? Span{} : c;
}

class FieldSpans {
public:
    // A field width x height at rest whose output may show anything: its first tick draws it all.
    void Reset(int width, int height);
    // Every interior cell of either map may hold other than 0, and every output pixel may differ from
    // the water at rest.
    void AllMayMove();
    // A drop: the rows of the square around (x, y) with sides 2 * radius may move, over its columns.
    void Splashed(int map, int x, int y, int radius);
    // The rows of `rows` and the interior rows next to them may now have spans (after a pass that
    // spreads the water a row either way).
    void RowsSpread(Span rows);

    Span Interior() const { return {1, m_width - 1}; }
    Span InteriorRows() const { return {1, m_height - 1}; }
    Span& Moving(int map, int row) { return m_moving[map == 0 ? 0 : 1][static_cast<std::size_t>(row)]; }
    Span& Drawn(int row) { return m_drawn[static_cast<std::size_t>(row)]; }
    // The rows outside which every row's spans are empty: water at rest shown as the source.
    Span& Rows() { return m_rows; }
    bool RowHasSpans(int row) {
        return !Moving(0, row).Empty() || !Moving(1, row).Empty() || !Drawn(row).Empty();
    }

private:
    int m_width = 0, m_height = 0;
    std::vector<Span> m_moving[2], m_drawn;
    Span m_rows;
};

} // namespace water
