// The two passes of a tick, one row at a time, over height cells seen as unsigned 32-bit words that
// hold two's complement values. The caller passes rows of the interior only.
#pragma once

#include <cstdint>

namespace water {

// The wave step for `count` cells from column 1 of a row: each becomes v - floor(v / 2^shift), where
// v = floor(sum / 4) - its old value and sum is that of its eight neighbours in the other map, whose
// rows above, level and below are up, mid and down (each pointing at column 1). 0 <= shift < 32.
void WaveRow(std::uint32_t* __restrict t, const std::uint32_t* __restrict up,
             const std::uint32_t* __restrict mid, const std::uint32_t* __restrict down, int count, int shift);

// The refraction for `count` pixels from flat index i0 of a field w wide holding n cells: each takes the
// source pixel displaced by floor(slope / 8) in both directions, shaded by the horizontal slope, or keeps
// its value when the displaced index falls outside 1 .. n - 1.
void RefractRow(const std::uint32_t* __restrict h, const std::uint32_t* __restrict src,
                std::uint32_t* __restrict out, std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n);

} // namespace water
