// Font faces: fontconfig picks the file, SDL2_ttf opens it at a pixel size (72 DPI, so points = pixels).
// Wine's Tahoma-compatible faces (Debian's fonts-wine) live in a folder fontconfig does not index; they
// are added to this process's fonts when present, so the Windows dialog font gets the face Wine gives it.
// Each face keeps the glyph of every character it has measured or drawn, rendered once, for as long as
// the face is open (the process): the program draws a small, fixed set of characters. Text of many
// more empties a face's glyphs once it holds kMaxGlyphsPerFace, between lines, so that memory stays
// bounded whatever is drawn.
#include "backend/Fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "backend/Utf8.h"

namespace backend {

// One character's glyph as drawn: its coverage from column `left` (<= 0) relative to the pen, and the
// advance that moves the pen on.
struct Glyph {
    int left = 0, advance = 0;
    CoverageMask mask; // the face's line cell high
};

struct FontFace {
    TTF_Font* font = nullptr;
    std::string file;
    FontMetrics metrics;
    int baselineShift = 0;                         // rows from SDL_ttf's baseline down to ours
    mutable std::map<std::uint32_t, Glyph> glyphs; // rendered on first use
};

namespace {

const char kFallbackFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWineFaces[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

void AddWineFaces() {
    for (const char* file : kWineFaces)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file)); // false when absent
}

// The vertical extent Windows gives a TrueType face: the OS/2 table's usWinAscent and usWinDescent over
// the head table's units per em. Some faces ask other renderers for different (typographic) metrics.
struct WinExtent {
    int unitsPerEm = 0, ascent = 0, descent = 0; // font units; unitsPerEm 0 when the file has none
    int Ascent(int em) const { return (ascent * em + unitsPerEm / 2) / unitsPerEm; }
    int Descent(int em) const { return (descent * em + unitsPerEm / 2) / unitsPerEm; }
};

struct Located {
    std::string file;
    int index = 0;
    bool bold = false;   // the file itself is bold, so no emboldening is needed
    bool italic = false; // likewise for the slant
    WinExtent extent;
};

unsigned ReadBigEndian(std::FILE* f, long offset, int bytes) {
    unsigned char b[4]{};
    if (std::fseek(f, offset, SEEK_SET) != 0 || std::fread(b, 1, bytes, f) != static_cast<std::size_t>(bytes))
        return 0;
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[i];
    return v;
}

// Reads the sfnt table directory of face `index` (a collection starts with its faces' offsets).
WinExtent ReadWinExtent(const std::string& file, int index) {
    WinExtent extent;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return extent;
    long directory = 0;
    if (ReadBigEndian(f, 0, 4) == 0x74746366) // "ttcf"
        directory = static_cast<long>(ReadBigEndian(f, 12 + 4L * index, 4));
    const unsigned tables = ReadBigEndian(f, directory + 4, 2);
    long head = 0, os2 = 0;
    for (unsigned i = 0; i < tables && i < 256; ++i) {
        const long record = directory + 12 + 16L * i;
        const unsigned tag = ReadBigEndian(f, record, 4);
        if (tag == 0x68656164) // "head"
            head = static_cast<long>(ReadBigEndian(f, record + 8, 4));
        else if (tag == 0x4F532F32) // "OS/2"
            os2 = static_cast<long>(ReadBigEndian(f, record + 8, 4));
    }
    if (head && os2) {
        extent.unitsPerEm = static_cast<int>(ReadBigEndian(f, head + 18, 2));
        extent.ascent = static_cast<int>(ReadBigEndian(f, os2 + 74, 2));
        extent.descent = static_cast<int>(ReadBigEndian(f, os2 + 76, 2));
        if (extent.unitsPerEm < 16 || extent.ascent + extent.descent <= 0)
            extent = WinExtent{};
    }
    std::fclose(f);
    return extent;
}

struct FontCache {
    std::map<std::string, Located> located;                 // by family|bold|italic
    std::map<std::string, std::unique_ptr<FontFace>> faces; // by file|index|size|style
};

FontCache& Cache() {
    static FontCache* cache = new FontCache; // faces stay open for the process
    return *cache;
}

Located Locate(const FontRequest& request) {
    Located result{kFallbackFile, 0, false, false, {}};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return result;
    // Families in order of preference, separated by commas as in fontconfig's own font names.
    for (std::size_t start = 0; start <= request.family.size();) {
        const std::size_t end = std::min(request.family.find(',', start), request.family.size());
        const std::string family = request.family.substr(start, end - start);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        start = end + 1;
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            result.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                result.index = index;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                result.bold = weight >= FC_WEIGHT_DEMIBOLD;
            if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
                result.italic = slant != FC_SLANT_ROMAN;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    result.extent = ReadWinExtent(result.file, result.index);
    return result;
}

const Located& LocateCached(const FontRequest& request) {
    FontCache& cache = Cache();
    const std::string key = request.family + "|" + (request.bold ? "b" : "") + (request.italic ? "i" : "");
    auto it = cache.located.find(key);
    if (it == cache.located.end())
        it = cache.located.emplace(key, Locate(request)).first;
    return it->second;
}

TTF_Font* OpenFile(const Located& where, int size) {
    TTF_Font* font = TTF_OpenFontIndex(where.file.c_str(), size, where.index);
    if (!font && where.file != kFallbackFile)
        font = TTF_OpenFont(kFallbackFile, size);
    return font;
}

// The largest character height whose line cell (ascent + descent) fits in `cell` pixels.
int EmForCell(const Located& where, int cell) {
    if (const WinExtent& e = where.extent; e.unitsPerEm) {
        int em = std::max(1, cell * e.unitsPerEm / (e.ascent + e.descent));
        while (em > 1 && e.Ascent(em) + e.Descent(em) > cell)
            --em;
        while (e.Ascent(em + 1) + e.Descent(em + 1) <= cell)
            ++em;
        return em;
    }
    TTF_Font* probe = OpenFile(where, cell);
    if (!probe)
        return cell;
    const int first = TTF_FontHeight(probe);
    int em = first > 0 ? std::max(1, (cell * cell + first / 2) / first) : cell;
    TTF_SetFontSize(probe, em);
    while (em > 1 && TTF_FontHeight(probe) > cell)
        TTF_SetFontSize(probe, --em);
    while (true) {
        TTF_SetFontSize(probe, em + 1);
        if (TTF_FontHeight(probe) > cell)
            break;
        ++em;
    }
    TTF_CloseFont(probe);
    return em;
}

void Measure(FontFace& face, const WinExtent& extent, int em) {
    FontMetrics& m = face.metrics;
    m.height = TTF_FontHeight(face.font);
    m.ascent = TTF_FontAscent(face.font);
    m.descent = -TTF_FontDescent(face.font);
    if (extent.unitsPerEm) {
        face.baselineShift = extent.Ascent(em) - m.ascent;
        m.ascent = extent.Ascent(em);
        m.descent = extent.Descent(em);
        m.height = m.ascent + m.descent;
    }
    m.emHeight = em;
    m.lineSkip = TTF_FontLineSkip(face.font);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face.font, "x", &w, &h) == 0)
        m.averageWidth = w;
    for (Uint32 c = 32; c < 127; ++c) {
        int minx, maxx, miny, maxy, advance = 0;
        if (TTF_GlyphMetrics32(face.font, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
            m.maxWidth = std::max(m.maxWidth, advance);
    }
}

// The character SDL_ttf is given for one wide character: U+FFFD for a value that is no character.
std::uint32_t CharacterOf(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    return IsCharacter(code) ? code : 0xFFFD;
}

// The glyph of one character, rendered alone so that no neighbour changes it. SDL_ttf's surface for a
// single character starts at the glyph's left bearing when that is negative, else at the pen; it makes
// none for a character its shaping gives no width (a soft hyphen, a zero-width space, a byte-order
// mark), though the face's glyph for it may have an advance: such a character draws nothing and takes
// no room, as in a line SDL_ttf shapes whole.
const Glyph& GlyphOf(const FontFace& face, std::uint32_t code) {
    if (auto it = face.glyphs.find(code); it != face.glyphs.end())
        return it->second;
    Glyph& glyph = face.glyphs[code];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.font, code, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return glyph;
    std::string utf8;
    AppendUtf8(utf8, code);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face.font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return glyph;
    glyph.advance = advance;
    glyph.left = std::min(0, minx);
    SDL_Surface* argb = surface->format->format != SDL_PIXELFORMAT_ARGB8888
                            ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)
                            : surface;
    if (argb) {
        // The mask is the face's line cell: SDL_ttf's rows move by the baseline shift, and ink outside
        // the cell is dropped as Windows clips it.
        CoverageMask& mask = glyph.mask;
        mask.width = argb->w;
        mask.height = face.metrics.height;
        mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
        for (int y = 0; y < argb->h; ++y) {
            const int to = y + face.baselineShift;
            if (to < 0 || to >= mask.height)
                continue;
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                mask.alpha[static_cast<std::size_t>(to) * mask.width + x] =
                    static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    if (argb && argb != surface)
        SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return glyph;
}

} // namespace

FontFace* OpenFont(const FontRequest& request) {
    FontCache& cache = Cache();
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
    [[maybe_unused]] static const bool wineFacesAdded = (AddWineFaces(), true);
    const Located& where = LocateCached(request);
    const int pixels = std::max(1, request.pixelHeight);
    const int em = request.cellHeight ? EmForCell(where, pixels) : pixels;
    int style = TTF_STYLE_NORMAL;
    if (request.bold && !where.bold)
        style |= TTF_STYLE_BOLD;
    if (request.italic && !where.italic)
        style |= TTF_STYLE_ITALIC;
    if (request.underline)
        style |= TTF_STYLE_UNDERLINE;
    if (request.strikeOut)
        style |= TTF_STYLE_STRIKETHROUGH;
    const std::string key = where.file + "|" + std::to_string(where.index) + "|" + std::to_string(em) + "|" +
                            std::to_string(style);
    auto it = cache.faces.find(key);
    if (it != cache.faces.end())
        return it->second.get();
    TTF_Font* font = OpenFile(where, em);
    if (!font)
        return nullptr;
    TTF_SetFontStyle(font, style);
    auto face = std::make_unique<FontFace>();
    face->font = font;
    face->file = where.file;
    Measure(*face, where.extent, em);
    return cache.faces.emplace(key, std::move(face)).first->second.get();
}

const FontMetrics& MetricsOf(const FontFace* face) {
    return face->metrics;
}
const std::string& FileOf(const FontFace* face) {
    return face->file;
}

constexpr std::size_t kMaxGlyphsPerFace = 4096;

// Called before a line, never within one: a line holds on to the glyphs it has placed.
void KeepGlyphsBounded(const FontFace& face) {
    if (face.glyphs.size() >= kMaxGlyphsPerFace)
        face.glyphs.clear();
}

// Both place each character at the sum of the advances before it, as GDI does: SDL_ttf would shape the
// whole string, joining letters into ligatures and applying the face's kerning pairs. A NUL shows as
// nothing.
int TextWidth(const FontFace* face, const wchar_t* text, std::size_t length) {
    KeepGlyphsBounded(*face);
    int width = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] != L'\0')
            width += GlyphOf(*face, CharacterOf(text[i])).advance;
    return width;
}

CoverageMask RenderText(const FontFace* face, const wchar_t* text, std::size_t length) {
    CoverageMask mask;
    struct Placed {
        const Glyph* glyph;
        int x;
    };
    KeepGlyphsBounded(*face);
    std::vector<Placed> placed;
    int pen = 0, left = 0, right = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == L'\0')
            continue;
        const Glyph& glyph = GlyphOf(*face, CharacterOf(text[i]));
        if (glyph.mask.width > 0) {
            placed.push_back({&glyph, pen + glyph.left});
            left = std::min(left, pen + glyph.left);
            right = std::max(right, pen + glyph.left + glyph.mask.width);
        }
        pen += glyph.advance;
    }
    if (placed.empty())
        return mask;
    mask.left = left;
    mask.width = right - left;
    mask.height = face->metrics.height;
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    for (const Placed& p : placed) {
        const CoverageMask& g = p.glyph->mask;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                // Overlapping edges cover as the second glyph blended over the first would.
                std::uint8_t& to = mask.alpha[static_cast<std::size_t>(y) * mask.width + (p.x - left + x)];
                const unsigned a = to, b = g.alpha[static_cast<std::size_t>(y) * g.width + x];
                to = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
            }
    }
    return mask;
}

} // namespace backend
