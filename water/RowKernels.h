// The two passes of a tick, one row at a time, over height cells seen as unsigned 32-bit words that
// hold two's complement values, and the tick that runs both in one sweep over the rows. The caller
// passes rows of the interior only. Each kernel exists in a portable build (SSE2 vectors on x86-64,
// plain loops elsewhere) and, on x86-64, an AVX2 build; the height field takes the widest one the CPU
// runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace water {

// How the refraction stores the output: through the caches, or past them, which spares reading each
// output line in before it is overwritten. Measured in the tick (bench/, BM_FusedStreamed), streaming
// lost at every size, so the height field stores through the caches.
enum class OutputStores { Cached, Streamed };

struct RowKernels {
    // The wave step for `count` cells from column 1 of a row: each becomes v - floor(v / 2^shift), where
    // v = floor(sum / 4) - its old value and sum is that of its eight neighbours in the other map, whose
    // rows above, level and below are up, mid and down (each pointing at column 1). 0 <= shift < 32.
    void (*waveRow)(std::uint32_t* t, const std::uint32_t* up, const std::uint32_t* mid,
                    const std::uint32_t* down, int count, int shift);
    // The refraction for `count` pixels from flat index i0 of a field w wide holding n cells: each takes
    // the source pixel displaced by floor(slope / 8) both ways, shaded by the horizontal slope, or keeps
    // its value when the displaced index falls outside 1 .. n - 1.
    void (*refractRow)(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, std::uint32_t i0,
                       int count, std::uint32_t w, std::uint32_t n);
    // refractRow with OutputStores::Streamed; the sweeps below complete its stores after the last row.
    void (*refractRowStreamed)(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out,
                               std::uint32_t i0, int count, std::uint32_t w, std::uint32_t n);
    // For each stretch of `stretch` columns of a row's interior, the columns 1 + c * stretch on, and
    // for the same row of each map, row0 and row1: whether any of the row's cells under the stretch and
    // one on either side holds other than 0, as bit c % 64 of moving0[c / 64] or moving1[c / 64]; the
    // words past the last stretch's are left as they are. Returns whether any does. `stretch` is a
    // multiple of 8, at least 8.
    bool (*surveyRow)(const std::uint32_t* row0, const std::uint32_t* row1, int interior, int stretch,
                      std::uint64_t* moving0, std::uint64_t* moving1);
    // The refraction of `count` pixels under water at rest: each becomes the source's with its top byte
    // cleared. A pixel that already holds that is not stored, so that where the water stays at rest the
    // output's cache lines stay clean and are never written back to memory.
    void (*restingRow)(const std::uint32_t* src, std::uint32_t* out, int count);
    // restingRow with OutputStores::Streamed: every pixel stored, past the caches.
    void (*restingRowStreamed)(const std::uint32_t* src, std::uint32_t* out, int count);

    // The whole passes over a field `width` x `height`: every interior row through the kernels above.
    // A field narrower or lower than 3 cells has no interior and is left as it is.
    void WaveField(std::uint32_t* t, const std::uint32_t* s, int width, int height, int shift) const;
    void RefractField(const std::uint32_t* h, const std::uint32_t* src, std::uint32_t* out, int width,
                      int height, OutputStores stores = OutputStores::Cached) const;

    // A tick in one sweep: the results of RefractField from h0 into out (skipped when src or out is
    // null), then WaveField into the map `page` names (0 = h0) from the other one. The wave step runs
    // one row behind the refraction, so that it overwrites a row of h0 only once the refraction has
    // read it, and each row of each map comes from memory once. Where every cell that a stretch of a
    // row's passes read is 0, as over most of the water most of the time, the wave step leaves its
    // zeros unwritten and the refraction takes restingRow.
    //
    // `shown`, when not null, holds ShownWordCount(width, height) words of flags, one bit per stretch
    // of each row, that the sweeps of successive ticks keep: a flag is set where the refraction left a
    // stretch as restingRow draws it, and the next sweep skips drawing that stretch again while the
    // water there stays at rest. They hold only while nothing else writes out or src; the caller
    // clears them when it attaches new arrays.
    void Tick(std::uint32_t* h0, std::uint32_t* h1, const std::uint32_t* src, std::uint32_t* out, int width,
              int height, int page, int shift, OutputStores stores, std::uint64_t* shown = nullptr) const;
};

// The words of flags Tick's `shown` holds for a field width x height: a bit per stretch of each row,
// each row starting a word.
std::size_t ShownWordCount(int width, int height);

const RowKernels& PortableKernels();
const RowKernels* WideKernels(); // null when the CPU or the build has no AVX2
const RowKernels& ActiveKernels();

} // namespace water
