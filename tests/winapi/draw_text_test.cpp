// DrawTextW with rectangles at the ends of the coordinates, where a side, a width or a centre lies
// beyond what 32 bits hold: the text is placed as in any other rectangle, and what comes back is the
// nearest value 32 bits hold. Windows documents nothing for such rectangles; Wine centres vertically
// and measures in 32 bits, which wrap, so under Wine those cases expect its wrapped answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "support/canvas.h"
#include "support/rect_edges.h"
#include "support/wine.h"
#include <windows.h>

namespace {

using testing_support::Canvas;
using testing_support::RunningOnWine;

constexpr LONG kMost = std::numeric_limits<LONG>::max(), kLeast = std::numeric_limits<LONG>::min();
constexpr int kWidth = 40, kHeight = 30;

// A value of 64-bit placement arithmetic as a coordinate or an answer: the nearest that 32 bits hold.
LONG Clamped(std::int64_t v) {
    return static_cast<LONG>(std::max<std::int64_t>(kLeast, std::min<std::int64_t>(v, kMost)));
}

// The same value computed in 32 bits that wrap, as Wine does.
LONG Wrapped(std::int64_t v) {
    return static_cast<LONG>(static_cast<std::uint32_t>(v));
}

struct TextCanvas : Canvas {
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    TextCanvas() : Canvas(kWidth, kHeight) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextCanvas() {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    SIZE Extent(const wchar_t* text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
        return size;
    }
    bool SamePixels(const Canvas& other) const {
        return std::memcmp(bits, other.bits, sizeof(std::uint32_t) * kWidth * kHeight) == 0;
    }
};

TEST(TextInRectangles, RectanglesAtTheEndsOfTheCoordinatesPlaceTheTextWithoutOverflow) {
    const TextCanvas measure;
    const SIZE one = measure.Extent(L"OK"), two = measure.Extent(L"OK OK");
    const std::int64_t most = kMost, least = kLeast, everyWidth = most - least;
    struct Case {
        const char* what;
        const wchar_t* text;
        RECT rc;
        UINT format;
        // Where the text's top-left corner lands, in 64 bits; a line placed so shows exactly as it does
        // drawn there from a rectangle of its own.
        std::int64_t x, y;
        int answer;
        bool shows;     // on the canvas, partly
        bool wineWraps; // Wine places the line elsewhere and answers otherwise
    };
    const Case cases[] = {
        {"centred across every coordinate: one line, since that width fits it", L"OK OK",
         RECT{kLeast, 0, kMost, kHeight}, DT_CENTER | DT_WORDBREAK, least + (everyWidth - two.cx) / 2, 0,
         int(two.cy), true, false},
        {"centred down every coordinate: the offset to the text's bottom is beyond 32 bits", L"OK",
         RECT{0, kLeast, kWidth, kMost}, DT_VCENTER | DT_SINGLELINE, 0, least + (everyWidth - one.cy) / 2,
         Clamped((everyWidth - one.cy) / 2 + one.cy), true, true},
        {"centred across and down every coordinate", L"OK", RECT{kLeast, kLeast, kMost, kMost},
         DT_CENTER | DT_VCENTER | DT_SINGLELINE, least + (everyWidth - one.cx) / 2,
         least + (everyWidth - one.cy) / 2, Clamped((everyWidth - one.cy) / 2 + one.cy), true, true},
        {"right-aligned at the least x: starts left of every coordinate", L"OK",
         RECT{kLeast, 0, kLeast + 1, kHeight}, DT_RIGHT | DT_SINGLELINE, least + 1 - one.cx, 0, int(one.cy),
         false, false},
        {"bottom-aligned at the least y: starts above every coordinate", L"OK",
         RECT{0, kLeast, kWidth, kLeast + 1}, DT_BOTTOM | DT_SINGLELINE, 0, least + 1 - one.cy, 1, false,
         false},
        {"right-aligned at the most x", L"OK", RECT{kMost - 1, 0, kMost, kHeight}, DT_RIGHT | DT_SINGLELINE,
         most - one.cx, 0, int(one.cy), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextCanvas canvas;
        RECT rc = c.rc;
        const int answer = DrawTextW(canvas.dc, c.text, -1, &rc, c.format);
        EXPECT_EQ(Edges(rc), Edges(c.rc)) << "drawing leaves the rectangle as it was";
        if (c.wineWraps && RunningOnWine())
            continue;
        EXPECT_EQ(answer, c.answer);

        // The same line drawn from a rectangle of its own at that corner, when the corner is one 32 bits
        // hold; a line that starts beyond them lies far off the canvas.
        TextCanvas expected;
        if (c.x == Clamped(c.x) && c.y == Clamped(c.y)) {
            RECT at{LONG(c.x), LONG(c.y), Clamped(c.x + two.cx), Clamped(c.y + one.cy)};
            DrawTextW(expected.dc, c.text, -1, &at, DT_SINGLELINE | DT_NOCLIP);
        }
        const RECT ink = expected.Ink();
        EXPECT_EQ(ink.right > ink.left, c.shows);
        EXPECT_TRUE(canvas.SamePixels(expected));
    }
}

TEST(TextInRectangles, MeasuringAtTheEndsOfTheCoordinatesStopsAtThem) {
    const TextCanvas canvas;
    const SIZE one = canvas.Extent(L"OK"), two = canvas.Extent(L"OK OK");
    struct Case {
        const char* what;
        const wchar_t* text;
        RECT rc;
        UINT format;
        std::int64_t right, bottom; // the measured edges, in 64 bits
        int answer;
    };
    const std::int64_t most = kMost;
    const Case cases[] = {
        {"the right edge stops at the most x", L"OK", RECT{kMost - 5, 0, kMost, 0}, DT_SINGLELINE,
         most - 5 + one.cx, one.cy, int(one.cy)},
        {"the bottom edge stops at the most y", L"OK", RECT{0, kMost - 5, 0, kMost}, 0, one.cx,
         most - 5 + one.cy, int(one.cy)},
        {"a width of every coordinate wraps nothing", L"OK OK", RECT{kLeast, 0, kMost, 0}, DT_WORDBREAK,
         std::int64_t{kLeast} + two.cx, one.cy, int(one.cy)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT rc = c.rc;
        EXPECT_EQ(DrawTextW(canvas.dc, c.text, -1, &rc, c.format | DT_CALCRECT), c.answer);
        const auto edge = RunningOnWine() ? Wrapped : Clamped;
        EXPECT_EQ(Edges(rc), Edges({c.rc.left, c.rc.top, edge(c.right), edge(c.bottom)}));
    }
}

} // namespace
