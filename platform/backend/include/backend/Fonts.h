// Fonts for the text code: typefaces found through fontconfig, measured and rasterised with SDL2_ttf.
// Offers: opening a face by family, pixel size, weight and slant (cached for the process), its metrics,
// the advance width of a string, and a string rendered as an 8-bit coverage mask, both laid out as GDI
// lays out a line: each character at the sum of the advances before it.
// Leaves out: glyph-level access, kerning and ligatures, hinting choices, colour fonts, font files by
// path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

struct FontFace; // opaque; lives for the process once opened

struct FontRequest {
    std::string family;   // fontconfig family name or alias ("sans-serif"); "A,B" prefers A to B
    int pixelHeight = 11; // character height (em) when !cellHeight, else ascent + descent
    bool cellHeight = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int emHeight = 0; // the character height the face was opened at
    int lineSkip = 0;
    int averageWidth = 0; // advance of 'x'
    int maxWidth = 0;     // largest advance among printable ASCII
};

// Null only when no font at all can be opened (no fontconfig match and no readable file).
FontFace* OpenFont(const FontRequest& request);
const FontMetrics& MetricsOf(const FontFace* face);
// The file fontconfig chose, for diagnostics and tests.
const std::string& FileOf(const FontFace* face);

// Advance width in pixels of `length` UTF-32 code points.
int TextWidth(const FontFace* face, const wchar_t* text, std::size_t length);

// A string rasterised at the face's size: `width` x `height` coverage values 0-255, row 0 at the top of
// the line cell (the baseline lies `ascent` rows down), column 0 `left` pixels (<= 0) from where the
// line starts: a glyph may reach left of its pen. A string without ink gives a mask of width 0.
struct CoverageMask {
    int left = 0, width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};
CoverageMask RenderText(const FontFace* face, const wchar_t* text, std::size_t length);

} // namespace backend
