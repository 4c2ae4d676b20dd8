// Font faces: fontconfig picks the file, SDL2_ttf opens it at a pixel size (72 DPI, so points = pixels).
#include "backend/Fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>

#include "backend/Utf8.h"

namespace backend {

struct FontFace {
    TTF_Font* font = nullptr;
    std::string file;
    FontMetrics metrics;
};

namespace {

const char kFallbackFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Located {
    std::string file;
    int index = 0;
    bool bold = false;   // the file itself is bold, so no emboldening is needed
    bool italic = false; // likewise for the slant
};

struct FontCache {
    std::map<std::string, Located> located;                 // by family|bold|italic
    std::map<std::string, std::unique_ptr<FontFace>> faces; // by file|index|size|style
};

FontCache& Cache() {
    static FontCache* cache = new FontCache; // faces stay open for the process
    return *cache;
}

Located Locate(const FontRequest& request) {
    Located result{kFallbackFile, 0, false, false};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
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

void Measure(FontFace& face, int em) {
    FontMetrics& m = face.metrics;
    m.height = TTF_FontHeight(face.font);
    m.ascent = TTF_FontAscent(face.font);
    m.descent = -TTF_FontDescent(face.font);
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

std::string ToUtf8(const wchar_t* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // A NUL would end the string for SDL_ttf; show it as nothing rather than cut the rest.
        if (text[i] != 0)
            backend::AppendUtf8(out, static_cast<std::uint32_t>(text[i]));
    }
    return out;
}

} // namespace

FontFace* OpenFont(const FontRequest& request) {
    FontCache& cache = Cache();
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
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
    Measure(*face, em);
    return cache.faces.emplace(key, std::move(face)).first->second.get();
}

const FontMetrics& MetricsOf(const FontFace* face) {
    return face->metrics;
}
const std::string& FileOf(const FontFace* face) {
    return face->file;
}

int TextWidth(const FontFace* face, const wchar_t* text, std::size_t length) {
    const std::string utf8 = ToUtf8(text, length);
    int w = 0, h = 0;
    if (utf8.empty() || TTF_SizeUTF8(face->font, utf8.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

bool RenderText(const FontFace* face, const wchar_t* text, std::size_t length, CoverageMask& mask) {
    mask = CoverageMask{};
    const std::string utf8 = ToUtf8(text, length);
    if (utf8.empty())
        return true;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return false;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(surface);
        return false;
    }
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            mask.alpha[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    if (argb != surface)
        SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace backend
