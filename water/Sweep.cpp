// The sweep's steps. Only cells that the spans cover can differ from the water at rest, so a step
// passes over the rest knowing what the straightforward passes would find and write there: 0 in the
// maps, the source's own pixels in the output.
#include "Sweep.h"

#include <algorithm>

namespace water {

namespace {

// The refraction gathers its samples from the source, which the hardware's prefetchers do not follow.
// Over steep water they land up to about 64 rows above and below the pixel, each on a cache line of its
// own, in a window of rows that moves down a row a row: the row entering it is asked for ahead, a cache
// line at a time. Most samples land within a row or two of their pixel: the row two ahead is asked for
// too, so that it is near when the refraction reaches it.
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

void Sweep::RefractRow(int row) {
    FieldSpans& spans = *m_field.spans;
    // A pixel reads its own cell, the next one in its row and the one below it.
    const Span refracted =
        Clipped(Union(Widened(spans.Moving(0, row), 1, 0), spans.Moving(0, row + 1)), spans.Interior());
    if (!refracted.Empty()) {
        AskForSource(row + kSampledRowsAhead, refracted);
        AskForSource(row + kNextRowsAhead, refracted);
        const auto w = static_cast<std::uint32_t>(m_field.width);
        m_kernels.refractRow(m_field.maps[0], m_field.src, m_field.out, Index(row, refracted.first),
                             refracted.Count(), w, w * static_cast<std::uint32_t>(m_field.height));
    }
    Span& drawn = spans.Drawn(row);
    if (refracted.Empty()) {
        PutBackAtRest(row, drawn);
    } else {
        PutBackAtRest(row, {drawn.first, std::min(drawn.end, refracted.first)});
        PutBackAtRest(row, {std::max(drawn.first, refracted.end), drawn.end});
    }
    drawn = refracted;
}

void Sweep::AskForSource(int row, Span columns) {
    m_kernels.prefetchRow(m_field.src + Index(std::min(row, m_field.height - 1), columns.first),
                          columns.Count());
}

void Sweep::PutBackAtRest(int row, Span columns) {
    if (columns.Empty())
        return;
    const std::uint32_t i = Index(row, columns.first);
    m_kernels.restingRow(m_field.src + i, m_field.out + i, columns.Count());
}

void Sweep::StepRow(int row, int target, int shift) {
    FieldSpans& spans = *m_field.spans;
    const int source = 1 - target;
    // A cell reads its own old value and its eight neighbours in the other map.
    const Span fed =
        Union(Union(spans.Moving(source, row - 1), spans.Moving(source, row)), spans.Moving(source, row + 1));
    Span& moving = spans.Moving(target, row);
    const Span stepped = Clipped(Union(moving, Widened(fed, 1, 1)), spans.Interior());
    if (stepped.Empty())
        return;
    const std::uint32_t i = Index(row, stepped.first), w = static_cast<std::uint32_t>(m_field.width);
    const std::uint32_t* s = m_field.maps[source];
    m_kernels.waveRow(m_field.maps[target] + i, s + i - w, s + i, s + i + w, stepped.Count(), shift);
    moving = NonZero(m_field.maps[target] + Index(row, 0), stepped);
}

void Sweep::Refract() {
    if (!m_field.src || !m_field.out)
        return;
    for (int row = 1; row + 1 < m_field.height; ++row)
        RefractRow(row);
}

void Sweep::Propagate(int page, int shift) {
    for (int row = 1; row + 1 < m_field.height; ++row)
        StepRow(row, page == 0 ? 0 : 1, shift);
}

void Sweep::Tick(int page, int shift) {
    const bool drawn = m_field.src && m_field.out;
    for (int row = 1; row < m_field.height; ++row) {
        if (drawn && row + 1 < m_field.height)
            RefractRow(row);
        if (row >= 2)
            StepRow(row - 1, page == 0 ? 0 : 1, shift);
    }
}

} // namespace water
