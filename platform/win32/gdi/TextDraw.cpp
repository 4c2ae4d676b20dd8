// DrawTextW: line layout, prefix underlines, coverage masks blended onto the DC's target.
// Leaves out: tab expansion and tab stops, ellipses, DT_HIDEPREFIX, right-to-left reading, DrawTextExW.
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "backend/Fonts.h"
#include "gdi/Internal.h"
#include "Rects.h"

namespace win32::detail {
namespace {

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        const int v = d + ((s - d) * static_cast<int>(alpha) + 127) / 255;
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

// A rectangle in surface coordinates, intersected with the target's clip and an optional DC-space clip.
RECT SurfaceClip(const DrawTarget& t, const RECT* dcClip) {
    return dcClip ? t.ToSurface(*dcClip) : t.clip;
}

void FillSurface(const DrawTarget& t, const RECT& clip, const RECT& area, std::uint32_t word, RECT& drawn) {
    const RECT r = Intersect(area, clip);
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            t.At(x, y) = word;
    drawn = Union(drawn, r);
}

// One line of text with its top-left corner at DC point (x, y), which may lie beyond 32-bit coordinates.
// `underline` is the index of a character to underline (a keyboard prefix), or -1.
void DrawLine(const DrawTarget& t, const RECT& clip, backend::FontFace* face, std::int64_t x, std::int64_t y,
              const wchar_t* text, std::size_t length, const DCTextState& state, long underline,
              RECT& drawn) {
    const backend::FontMetrics& m = backend::MetricsOf(face);
    // A line that starts past the clip's right or bottom edge shows nothing, nor does one that starts
    // so far left or up that no text reaches back into 32-bit coordinates; any other start fits in 32
    // bits with room for the text's extent.
    const std::int64_t x64 = x + t.origin.x, y64 = y + t.origin.y;
    if (x64 >= clip.right || y64 >= clip.bottom || x64 < std::numeric_limits<LONG>::min() ||
        y64 < std::numeric_limits<LONG>::min())
        return;
    const LONG sx = static_cast<LONG>(x64), sy = static_cast<LONG>(y64);
    if (state.bkMode == OPAQUE) {
        const int w = backend::TextWidth(face, text, length);
        FillSurface(t, clip, RECT{sx, sy, sx + w, sy + m.height}, PixelWord(state.bkColor), drawn);
    }
    const std::uint32_t ink = PixelWord(state.textColor);
    if (const backend::CoverageMask mask = backend::RenderText(face, text, length); mask.width > 0) {
        const std::int64_t mx = std::int64_t{sx} + mask.left; // where the mask's column 0 lies
        const LONG x0 = static_cast<LONG>(std::max<std::int64_t>(mx, clip.left));
        const LONG x1 = static_cast<LONG>(std::min<std::int64_t>(mx + mask.width, clip.right));
        const LONG y0 = std::max<LONG>(sy, clip.top), y1 = std::min<LONG>(sy + mask.height, clip.bottom);
        for (LONG py = y0; py < y1; ++py) {
            const std::uint8_t* row = mask.alpha.data() + static_cast<std::size_t>(py - sy) * mask.width;
            for (LONG px = x0; px < x1; ++px)
                if (const unsigned a = row[px - mx])
                    t.At(px, py) = a == 255 ? ink : Blend(t.At(px, py), ink, a);
        }
        drawn = Union(drawn, RECT{x0, y0, x1, y1});
    }
    if (underline >= 0 && static_cast<std::size_t>(underline) < length) {
        const int u0 = backend::TextWidth(face, text, static_cast<std::size_t>(underline));
        const int u1 = backend::TextWidth(face, text, static_cast<std::size_t>(underline) + 1);
        const LONG uy = sy + std::min(m.ascent + 1, m.height - 1);
        FillSurface(t, clip, RECT{sx + u0, uy, sx + u1, uy + 1}, ink, drawn);
    }
}

struct Line {
    std::size_t start = 0, length = 0; // in the prefix-stripped text
    int width = 0;
};

// Removes keyboard prefixes: "&x" shows x underlined, "&&" shows one ampersand.
std::wstring StripPrefixes(const wchar_t* text, std::size_t length, long& underline) {
    std::wstring out;
    out.reserve(length);
    underline = -1;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == L'&' && i + 1 < length) {
            ++i;
            if (text[i] != L'&' && underline < 0)
                underline = static_cast<long>(out.size());
        } else if (text[i] == L'&') {
            continue; // a lone trailing ampersand shows nothing
        }
        out += text[i];
    }
    return out;
}

// Breaks `text` into lines: at line feeds unless single-line, and between words when wrapping.
std::vector<Line> LayOut(backend::FontFace* face, const std::wstring& text, UINT format, int maxWidth) {
    std::vector<Line> lines;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK) != 0;
    auto width = [&](std::size_t start, std::size_t n) {
        return backend::TextWidth(face, text.data() + start, n);
    };
    std::size_t pos = 0;
    while (true) {
        std::size_t end = single ? text.size() : text.find_first_of(L"\r\n", pos);
        if (end == std::wstring::npos)
            end = text.size();
        // One paragraph: [pos, end).
        std::size_t lineStart = pos;
        while (true) {
            std::size_t lineEnd = end;
            if (wrap && width(lineStart, end - lineStart) > maxWidth) {
                // Take words while they fit; a word wider than the line stands alone and overflows.
                std::size_t fit = lineStart, scan = lineStart;
                while (scan < end) {
                    std::size_t wordEnd = scan;
                    while (wordEnd < end && text[wordEnd] == L' ')
                        ++wordEnd;
                    while (wordEnd < end && text[wordEnd] != L' ')
                        ++wordEnd;
                    if (fit > lineStart && width(lineStart, wordEnd - lineStart) > maxWidth)
                        break;
                    fit = scan = wordEnd;
                }
                lineEnd = fit;
            }
            std::size_t visibleEnd = lineEnd;
            while (visibleEnd > lineStart && text[visibleEnd - 1] == L' ')
                --visibleEnd;
            lines.push_back(
                Line{lineStart, visibleEnd - lineStart, width(lineStart, visibleEnd - lineStart)});
            lineStart = lineEnd;
            while (lineStart < end && text[lineStart] == L' ')
                ++lineStart;
            if (lineStart >= end)
                break;
        }
        if (end >= text.size())
            break;
        pos = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
    }
    return lines;
}

// A value computed in 64 bits, brought into 32 bits at the nearer end.
int Clamped(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace
} // namespace win32::detail

using namespace win32::detail;

int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    backend::FontFace* face = FaceOfDC(hdc);
    DCTextState* state = TextStateOf(hdc);
    if (!face || !state || !lprc || (!lpchText && cchText != 0))
        return 0;
    const std::size_t length = cchText < 0 ? std::wcslen(lpchText) : static_cast<std::size_t>(cchText);
    long underline = -1;
    const std::wstring text = (format & DT_NOPREFIX) ? std::wstring(lpchText ? lpchText : L"", length)
                                                     : StripPrefixes(lpchText, length, underline);
    // The rectangle's sides and everything placed from them are taken in 64 bits: a rectangle may span
    // more than 32 bits hold, from INT_MIN to INT_MAX. What is given back is clamped into 32 bits.
    const std::int64_t left = lprc->left, top = lprc->top, right = lprc->right, bottom = lprc->bottom;
    const int lineHeight = backend::MetricsOf(face).height;
    const std::vector<Line> lines =
        LayOut(face, text, format, Clamped(std::max<std::int64_t>(right - left, 0)));
    const std::int64_t height = static_cast<std::int64_t>(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        lprc->right = Clamped(left + widest);
        lprc->bottom = Clamped(top + height);
        return Clamped(height);
    }

    const bool single = (format & DT_SINGLELINE) != 0;
    std::int64_t first = top;
    if (single && (format & DT_VCENTER))
        first = top + (bottom - top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        first = bottom - lineHeight;

    DrawTarget t;
    if (AcquireDrawTarget(hdc, t)) {
        const RECT clip = SurfaceClip(t, (format & DT_NOCLIP) ? nullptr : lprc);
        RECT drawn{0, 0, 0, 0};
        std::int64_t y = first;
        for (const Line& line : lines) {
            std::int64_t x = left;
            if (format & DT_CENTER)
                x = left + (right - left - line.width) / 2;
            else if (format & DT_RIGHT)
                x = right - line.width;
            const long mark = (underline >= static_cast<long>(line.start) &&
                               underline < static_cast<long>(line.start + line.length))
                                  ? underline - static_cast<long>(line.start)
                                  : -1;
            DrawLine(t, clip, face, x, y, text.data() + line.start, line.length, *state, mark, drawn);
            y += lineHeight;
        }
        NoteDrawn(t, drawn);
    }
    return Clamped((format & (DT_VCENTER | DT_BOTTOM)) ? first - top + height : height);
}
