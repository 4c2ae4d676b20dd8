// The passes of a tick over the rows of a field, each row only where its spans say the water may move
// or the output still shows moving water: the refraction of a row and the wave step of a row as steps
// of their own, and the passes and the tick that run them. The spans come out of each pass as the
// next one needs them.
#pragma once

#include <cstdint>

#include "RowKernels.h"
#include "RowSpans.h"

namespace water {

// A field at least 3 x 3 cells: its two height maps, the pixel arrays the refraction reads and writes
// (both null where nothing is drawn) and the spans that describe them.
struct Field {
    std::uint32_t* maps[2];
    const std::uint32_t* src;
    std::uint32_t* out;
    int width, height;
    FieldSpans* spans;
};

class Sweep {
public:
    Sweep(const RowKernels& kernels, const Field& field) : m_kernels(kernels), m_field(field) {}

    // The refraction of every interior row from maps[0] into out.
    void Refract();
    // The wave step into the map that `page` names (0 = maps[0]) from the other one.
    void Propagate(int page, int shift);
    // Refract, then Propagate, in one pass over the rows, so that each row of each map comes from
    // memory once: the wave step of a row follows the refraction of the row below it, the last that
    // reads the row, which it may then overwrite.
    void Tick(int page, int shift);

private:
    // The pixels of row `row` that the refraction redraws: where the water under it may move.
    Span RefractedColumns(int row);
    void RefractColumns(int row, Span columns);
    // The output of row `row` put back to the source where the last refraction drew moving water and
    // none moves now; `refracted` is then what the row shows moving water in.
    void PutBackAtRest(int row, Span refracted);
    void PutSourceBack(int row, Span columns);
    // The source's cache lines of row `row` (or the last row) under `columns`, asked for ahead of the
    // refraction's samples.
    void AskForSource(int row, Span columns);

    // The cells of row `row` of the map `target` that the wave step runs over: where they or the other
    // map's rows around them may move.
    Span SteppedColumns(int row, int target);
    void StepColumns(int row, int target, int shift, Span columns);
    // Row `row`'s span in the map `target` narrowed, after its wave step over `stepped`, to the cells
    // that still move.
    void NarrowMoving(int row, int target, Span stepped);

    // The refraction of row `row` over `refracted` and the wave step of the row above it over
    // `stepped`, the columns they share in one loop.
    void RefractAndStep(int row, Span refracted, int target, int shift, Span stepped);

    std::uint32_t Index(int row, int column) const {
        return static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(m_field.width) +
               static_cast<std::uint32_t>(column);
    }

    const RowKernels& m_kernels;
    Field m_field;
};

} // namespace water
