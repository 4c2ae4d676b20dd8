// The sweep's steps. Only cells that the spans cover can differ from the water at rest, so a step
// passes over the rest knowing what the straightforward passes would find and write there: 0 in the
// maps, the source's own pixels in the output.
#include "Sweep.h"

#include <algorithm>

namespace water {

namespace {

// The refraction gathers its samples from the source, which the hardware's prefetchers do not follow.
// Over steep water they land up to about 64 rows above and below the pixel, each on a cache line of its
// own, in a window of rows that moves down by one with each row refracted: the row entering it is asked
// for ahead, a cache line at a time. Most samples land within a row or two of their pixel: the row two
// ahead is asked for too, so that it is near when the refraction reaches it.
constexpr int kSampledRowsAhead = 64, kNextRowsAhead = 2;

// The columns of `span` from the first to the last cell of the row that holds other than 0.
Span NonZero(const std::uint32_t* row, Span span) {
    while (!span.Empty() && row[span.first] == 0)
        ++span.first;
    while (!span.Empty() && row[span.end - 1] == 0)
        --span.end;
    return span.Empty() ? Span{} : span;
}

} // namespace

[[gnu::always_inline]] inline Span Sweep::RefractedColumns(int row) {
    FieldSpans& spans = *m_field.spans;
    // A pixel reads its own cell, the next one in its row and the one below it.
    return Clipped(Union(Widened(spans.Moving(0, row), 1, 0), spans.Moving(0, row + 1)), spans.Interior());
}

void Sweep::RefractColumns(int row, Span columns) {
    if (columns.Empty())
        return;
    const auto w = static_cast<std::uint32_t>(m_field.width);
    m_kernels.refractRow(m_field.maps[0], m_field.src, m_field.out, Index(row, columns.first),
                         columns.Count(), w, w * static_cast<std::uint32_t>(m_field.height));
}

[[gnu::always_inline]] inline void Sweep::PutBackAtRest(int row, Span refracted) {
    Span& drawn = m_field.spans->Drawn(row);
    if (drawn.Empty() && refracted.Empty())
        return;
    if (refracted.Empty()) {
        PutSourceBack(row, drawn);
    } else {
        PutSourceBack(row, {drawn.first, std::min(drawn.end, refracted.first)});
        PutSourceBack(row, {std::max(drawn.first, refracted.end), drawn.end});
    }
    drawn = refracted;
}

void Sweep::PutSourceBack(int row, Span columns) {
    if (columns.Empty())
        return;
    const std::uint32_t i = Index(row, columns.first);
    m_kernels.restingRow(m_field.src + i, m_field.out + i, columns.Count());
}

void Sweep::AskForSource(int row, Span columns) {
    if (!columns.Empty())
        m_kernels.prefetchRow(m_field.src + Index(std::min(row, m_field.height - 1), columns.first),
                              columns.Count());
}

[[gnu::always_inline]] inline Span Sweep::SteppedColumns(int row, int target) {
    FieldSpans& spans = *m_field.spans;
    const int source = 1 - target;
    // A cell reads its own old value and its eight neighbours in the other map.
    const Span fed =
        Union(Union(spans.Moving(source, row - 1), spans.Moving(source, row)), spans.Moving(source, row + 1));
    return Clipped(Union(spans.Moving(target, row), Widened(fed, 1, 1)), spans.Interior());
}

void Sweep::StepColumns(int row, int target, int shift, Span columns) {
    if (columns.Empty())
        return;
    const std::uint32_t i = Index(row, columns.first), w = static_cast<std::uint32_t>(m_field.width);
    const std::uint32_t* s = m_field.maps[1 - target];
    m_kernels.waveRow(m_field.maps[target] + i, s + i - w, s + i, s + i + w, columns.Count(), shift);
}

void Sweep::NarrowMoving(int row, int target, Span stepped) {
    // The stepped columns cover the row's span: where none were stepped, the span is empty already.
    if (!stepped.Empty())
        m_field.spans->Moving(target, row) = NonZero(m_field.maps[target] + Index(row, 0), stepped);
}

void Sweep::RefractAndStep(int row, Span refracted, int target, int shift, Span stepped) {
    AskForSource(row + kSampledRowsAhead, refracted);
    AskForSource(row + kNextRowsAhead, refracted);
    const Span shared = Clipped(refracted, stepped);
    if (shared.Empty()) {
        RefractColumns(row, refracted);
        StepColumns(row - 1, target, shift, stepped);
        return;
    }
    RefractColumns(row, {refracted.first, shared.first});
    RefractColumns(row, {shared.end, refracted.end});
    StepColumns(row - 1, target, shift, {stepped.first, shared.first});
    StepColumns(row - 1, target, shift, {shared.end, stepped.end});
    const std::uint32_t i = Index(row, shared.first), w = static_cast<std::uint32_t>(m_field.width);
    const std::uint32_t* s = m_field.maps[1 - target] + (i - w);
    m_kernels.refractAndStepRow(m_field.maps[0], m_field.src, m_field.out, i, w,
                                w * static_cast<std::uint32_t>(m_field.height),
                                m_field.maps[target] + (i - w), s - w, s, s + w, shift, shared.Count());
}

void Sweep::Refract() {
    if (!m_field.src || !m_field.out)
        return;
    for (int row = 1; row + 1 < m_field.height; ++row) {
        const Span refracted = RefractedColumns(row);
        AskForSource(row + kSampledRowsAhead, refracted);
        AskForSource(row + kNextRowsAhead, refracted);
        RefractColumns(row, refracted);
        PutBackAtRest(row, refracted);
    }
    // A row above the moving water reads the row below it.
    m_field.spans->RowsSpread(m_field.spans->Rows());
}

void Sweep::Propagate(int page, int shift) {
    const int target = page == 0 ? 0 : 1;
    for (int row = 1; row + 1 < m_field.height; ++row) {
        const Span stepped = SteppedColumns(row, target);
        StepColumns(row, target, shift, stepped);
        NarrowMoving(row, target, stepped);
    }
    m_field.spans->RowsSpread(m_field.spans->Rows());
}

void Sweep::Tick(int page, int shift) {
    const int target = page == 0 ? 0 : 1;
    const bool drawn = m_field.src && m_field.out;
    FieldSpans& spans = *m_field.spans;
    // Outside the rows that have spans both maps hold 0 and the output shows the source: only the row
    // next to them either way can change, and each row is done once the next one is.
    const Span rows = spans.Rows();
    Span rowsWithSpans;
    // The columns row `row - 1` is stepped over, from its span before the step narrows it.
    Span stepped;
    const int lastRow = std::min(rows.end + 1, m_field.height - 1);
    for (int row = std::max(rows.first - 1, 1); !rows.Empty() && row <= lastRow; ++row) {
        const Span refracted = drawn && row + 1 < m_field.height ? RefractedColumns(row) : Span{};
        // Water at rest: nothing to refract or step, and at most a put back.
        if (!refracted.Empty() || !stepped.Empty()) {
            RefractAndStep(row, refracted, target, shift, stepped);
            NarrowMoving(row - 1, target, stepped);
        }
        if (drawn && row + 1 < m_field.height)
            PutBackAtRest(row, refracted);
        stepped = row + 1 < m_field.height ? SteppedColumns(row, target) : Span{};
        if (spans.RowHasSpans(row - 1))
            rowsWithSpans = Union(rowsWithSpans, {row - 1, row});
    }
    spans.Rows() = rowsWithSpans;
}

} // namespace water
