// Fonts, metrics and text drawing on memory DCs, as the dialogs and controls use them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "backend/Fonts.h"
#include "support/dialog_templates.h"
#include "dialogs/Internal.h"
#include <windows.h>
#include "gdi/Internal.h"

using testing_support::Canvas;

namespace {

HFONT DialogFont(const wchar_t* face = L"MS Shell Dlg", int weight = FW_NORMAL) {
    return CreateFontW(-MulDiv(8, 96, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                       face);
}

std::string FileName(HFONT font) {
    const std::string& path = backend::FileOf(win32::detail::FaceOfFont(font));
    return path.substr(path.find_last_of('/') + 1);
}

bool WineFacesInstalled() {
    return std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf");
}

// What Windows gives "MS Shell Dlg" 8 pt (-11 px) in each face it may resolve to here, as measured under
// Wine 8 with that face installed.
struct DialogFaceFacts {
    const char* file;
    LONG height, ascent, descent, baseX, baseY;
};
const DialogFaceFacts& DialogFace() {
    static const DialogFaceFacts tahoma{
        "tahoma.ttf", 13, 11, 2, 6, 13}; // fonts-wine's Tahoma-compatible face
    static const DialogFaceFacts dejaVu{"DejaVuSans.ttf", 13, 10, 3, 7, 13};
    return WineFacesInstalled() ? tahoma : dejaVu;
}

TEST(Text, WindowsDialogTypefacesResolveToWinesTahomaOrTheSystemSans) {
    const std::string regular = WineFacesInstalled() ? "tahoma.ttf" : "DejaVuSans.ttf";
    const std::string bold = WineFacesInstalled() ? "tahomabd.ttf" : "DejaVuSans-Bold.ttf";
    struct Case {
        const wchar_t* face;
        int weight;
        std::string file;
    };
    const Case cases[] = {
        {L"MS Shell Dlg", FW_NORMAL, regular},   {L"ms shell dlg", FW_NORMAL, regular},
        {L"MS Shell Dlg 2", FW_NORMAL, regular}, {L"Tahoma", FW_NORMAL, regular},
        {L"MS Shell Dlg", FW_BOLD, bold},        {L"MS Sans Serif", FW_NORMAL, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        HFONT font = DialogFont(c.face, c.weight);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(FileName(font), c.file) << std::wstring(c.face).size() << " " << c.weight;
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Text, MetricsForCharacterAndCellHeights) {
    const DialogFaceFacts& facts = DialogFace();
    Canvas canvas(8, 8);
    HFONT character = DialogFont(); // -11: the character height
    HFONT cell = CreateFontW(13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"MS Shell Dlg"); // the cell height
    TEXTMETRICW tm{};
    SelectObject(canvas.dc, character);
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, facts.height);
    EXPECT_EQ(tm.tmAscent, facts.ascent);
    EXPECT_EQ(tm.tmDescent, facts.descent);
    EXPECT_EQ(tm.tmInternalLeading, facts.height - 11);
    SIZE ok{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"OK", 2, &ok));
    EXPECT_GT(ok.cx, 10);
    EXPECT_EQ(ok.cy, facts.height);

    SelectObject(canvas.dc, cell);
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);

    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(character);
    DeleteObject(cell);
}

TEST(Text, FontHandlesAreDeletedOnceAndStockFontsStay) {
    HFONT font = DialogFont();
    Canvas canvas(8, 8);
    EXPECT_EQ(SelectObject(canvas.dc, font), nullptr); // a new DC has no font of its own
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT)), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(win32::detail::FaceOfFont(font), nullptr);

    // A DC whose font was deleted falls back to the system font instead of failing.
    SelectObject(canvas.dc, DialogFont());
    HFONT selected = static_cast<HFONT>(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)));
    SelectObject(canvas.dc, selected);
    DeleteObject(selected);
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);

    HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), stock);
    EXPECT_NE(win32::detail::FaceOfFont(static_cast<HFONT>(stock)), nullptr);
}

TEST(Text, MulDivRoundsHalfAwayFromZeroAndReportsFailure) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {8, 96, 72, 11},
        {317, 7, 4, 555},
        {95, 13, 8, 154},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {1, 1, 0, -1},
        {0x40000000, 4, 1, -1},
        {-0x40000000, 2, 1, -0x7FFFFFFF - 1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Text, DialogBaseUnitsOfTheDialogFont) {
    HFONT font = DialogFont();
    const win32::detail::BaseUnits units = win32::detail::BaseUnitsOf(font);
    EXPECT_EQ(units.cx, DialogFace().baseX);
    EXPECT_EQ(units.cy, DialogFace().baseY);
    const RECT client = win32::detail::DialogUnitsToPixels(units, RECT{0, 0, 317, 95});
    EXPECT_EQ(client.right, MulDiv(317, DialogFace().baseX, 4));
    EXPECT_EQ(client.bottom, MulDiv(95, DialogFace().baseY, 8));
    DeleteObject(font);
}

// One line of text with its top-left corner at (x, y), as the controls draw their captions.
bool DrawLineAt(HDC dc, int x, int y, const wchar_t* text) {
    RECT at{x, y, x, y};
    return DrawTextW(dc, text, -1, &at, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP) > 0;
}

// The font selected into each DC, for lines drawn over what is there, until this goes (before the
// font is deleted).
class LinesInFont {
public:
    LinesInFont(HFONT font, std::initializer_list<HDC> dcs) : m_dcs(dcs) {
        for (HDC dc : m_dcs) {
            SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
        }
    }
    ~LinesInFont() {
        for (HDC dc : m_dcs)
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }

private:
    std::vector<HDC> m_dcs;
};

TEST(Text, DrawnTextPutsInkInsideItsExtentWithTheTextColour) {
    Canvas canvas(80, 30);
    HFONT font = DialogFont();
    SelectObject(canvas.dc, font);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"OK", 2, &extent));
    ASSERT_TRUE(DrawLineAt(canvas.dc, 10, 5, L"OK"));
    const RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + extent.cx);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + extent.cy);
    EXPECT_GT(ink.right - ink.left, 10);
    bool solid = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            const std::uint32_t p = canvas.At(x, y);
            EXPECT_EQ(p >> 16, 0xFFu); // red stays full: only green and blue drop where the ink covers
            solid |= ((p >> 8) & 0xFF) < 32 && (p & 0xFF) < 32; // stems are (nearly) fully covered
        }
    EXPECT_TRUE(solid);

    // Opaque mode fills the whole text cell with the background colour.
    Canvas opaque(80, 30);
    SelectObject(opaque.dc, font);
    SetBkColor(opaque.dc, RGB(0, 0, 255));
    DrawLineAt(opaque.dc, 10, 5, L"OK");
    EXPECT_EQ(opaque.At(10, 5), 0x0000FFu);
    EXPECT_EQ(opaque.At(10 + extent.cx - 1, 5 + extent.cy - 1), 0x0000FFu);
    EXPECT_EQ(opaque.At(10 + extent.cx, 5 + extent.cy - 1), 0xFFFFFFu);
    const RECT cell = opaque.Ink();
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.right, 10 + extent.cx);
    EXPECT_EQ(cell.bottom, 5 + extent.cy);

    // Partly or wholly off the surface: clipped, never written outside.
    Canvas small(6, 6);
    SelectObject(small.dc, font);
    EXPECT_TRUE(DrawLineAt(small.dc, -8, -6, L"Wide text"));
    EXPECT_TRUE(DrawLineAt(small.dc, 1000, 1000, L"OK"));
    EXPECT_TRUE(DrawLineAt(small.dc, -100000, 3, L"OK"));
    // At the ends of the coordinates, where the text's far edge lies beyond what 32 bits hold.
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    EXPECT_TRUE(DrawLineAt(small.dc, most - 1, 0, L"OK"));
    EXPECT_TRUE(DrawLineAt(small.dc, 0, most - 1, L"OK"));
    EXPECT_TRUE(DrawLineAt(small.dc, least, least, L"OK"));

    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(opaque.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(small.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// As GDI draws a line: each character's glyph at the pen, which its advance moves on, so letters the
// face could join ("fi", "fl", "ff") or kern ("To") look as they do one by one.
TEST(Text, ALineIsDrawnAsItsCharactersSideBySide) {
    HFONT font = DialogFont();
    // With a character that has no width at all, which SDL_ttf will not render on its own.
    for (const wchar_t* text : {L"find", L"file", L"flow", L"offer", L"To", L"AVAJ", L"soft\u00ADhyphen"}) {
        Canvas whole(80, 20), pieces(80, 20);
        const LinesInFont lines(font, {whole.dc, pieces.dc});
        DrawLineAt(whole.dc, 4, 2, text);
        int pen = 4;
        for (const wchar_t* c = text; *c; ++c) {
            const wchar_t one[] = {*c, 0};
            DrawLineAt(pieces.dc, pen, 2, one);
            SIZE extent{};
            GetTextExtentPoint32W(pieces.dc, one, 1, &extent);
            pen += extent.cx;
        }
        // Where glyph edges overlap, blending them one after the other may round differently.
        int differing = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) {
                const int a = whole.At(x, y) & 0xFF, b = pieces.At(x, y) & 0xFF;
                differing += (a > b ? a - b : b - a) > 2;
            }
        std::string name;
        for (const wchar_t* c = text; *c; ++c)
            name += *c < 0x80 ? static_cast<char>(*c) : '?';
        EXPECT_EQ(differing, 0) << "\"" << name << "\"";
    }
    DeleteObject(font);
}

// A face keeps the glyphs it has drawn up to a bound, then starts afresh: a line drawn after text of
// thousands of other characters looks as it did before.
TEST(Text, ALineLooksTheSameAfterTextOfThousandsOfOtherCharacters) {
    HFONT font = DialogFont();
    {
        Canvas before(80, 20), after(80, 20);
        const LinesInFont lines(font, {before.dc, after.dc});
        DrawLineAt(before.dc, 4, 2, L"find");
        std::wstring many;
        for (wchar_t c = 0x4E00; c < 0x4E00 + 10000; ++c)
            many += c;
        for (std::size_t from = 0; from < many.size(); from += 1000) {
            SIZE extent{};
            EXPECT_TRUE(GetTextExtentPoint32W(after.dc, many.c_str() + from, 1000, &extent));
        }
        DrawLineAt(after.dc, 4, 2, L"find");
        EXPECT_EQ(std::memcmp(before.bits, after.bits, sizeof(std::uint32_t) * 80 * 20), 0);
    }
    DeleteObject(font);
}

// Characters the face draws as nothing (a soft hyphen, a zero-width space, a byte-order mark) take no
// room either, as SDL_ttf's shaping of a whole line gave them none: the line reads as without them.
TEST(Text, ACharacterDrawnAsNothingTakesNoRoom) {
    HFONT font = DialogFont();
    for (const wchar_t* text : {L"soft\u00ADhyphen", L"soft\u200Bhyphen", L"soft\uFEFFhyphen"}) {
        Canvas with(80, 20), without(80, 20);
        const LinesInFont lines(font, {with.dc, without.dc});
        SIZE withExtent{}, withoutExtent{};
        GetTextExtentPoint32W(with.dc, text, static_cast<int>(std::wcslen(text)), &withExtent);
        GetTextExtentPoint32W(without.dc, L"softhyphen", 10, &withoutExtent);
        EXPECT_EQ(withExtent.cx, withoutExtent.cx) << "U+" << std::hex << static_cast<unsigned>(text[4]);
        DrawLineAt(with.dc, 4, 2, text);
        DrawLineAt(without.dc, 4, 2, L"softhyphen");
        EXPECT_EQ(std::memcmp(with.bits, without.bits, sizeof(std::uint32_t) * 80 * 20), 0)
            << "U+" << std::hex << static_cast<unsigned>(text[4]);
    }
    DeleteObject(font);
}

TEST(Text, DrawTextWrapsMeasuresAndCentres) {
    Canvas canvas(200, 120);
    HFONT font = DialogFont();
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SIZE word{};
    GetTextExtentPoint32W(canvas.dc, L"water", 5, &word);

    // Word wrapping: three words that each fit but not two together give three lines, and the
    // rectangle shrinks to the widest line.
    RECT rc{0, 0, word.cx + 5, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, L"water water water", -1, &rc, DT_CALCRECT | DT_WORDBREAK), 3 * 13);
    EXPECT_EQ(rc.bottom, 3 * 13);
    EXPECT_EQ(rc.right, word.cx);

    // A word wider than the rectangle stands on its own line and widens the rectangle.
    rc = RECT{0, 0, 10, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, L"water a", -1, &rc, DT_CALCRECT | DT_WORDBREAK), 2 * 13);
    EXPECT_EQ(rc.right, word.cx);

    // Line feeds break lines unless single-line; a single line ignores the wrap width.
    rc = RECT{0, 0, 10, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, L"a\r\nb\nc", -1, &rc, DT_CALCRECT), 3 * 13);
    rc = RECT{0, 0, 10, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, L"water water", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_WORDBREAK), 13);

    // Prefixes: "&&" shows one ampersand, "&O" an underlined O; DT_NOPREFIX shows them as written.
    SIZE plain{}, amp{};
    GetTextExtentPoint32W(canvas.dc, L"OK", 2, &plain);
    GetTextExtentPoint32W(canvas.dc, L"&", 1, &amp);
    rc = RECT{0, 0, 0, 0};
    DrawTextW(canvas.dc, L"&OK", -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rc.right, plain.cx);
    rc = RECT{0, 0, 0, 0};
    DrawTextW(canvas.dc, L"&&", -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rc.right, amp.cx);
    rc = RECT{0, 0, 0, 0};
    DrawTextW(canvas.dc, L"&OK", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(rc.right, amp.cx + plain.cx);

    // Centred in both directions on a single line.
    RECT box{20, 10, 180, 110};
    EXPECT_EQ(DrawTextW(canvas.dc, L"OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
              (100 - 13) / 2 + 13);
    const RECT ink = canvas.Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 60.0, 3.0);

    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, DrawTextClipsToItsRectangleAndUnderlinesThePrefix) {
    HFONT font = DialogFont();
    Canvas clipped(100, 40), free(100, 40), plain(100, 40), marked(100, 40);
    for (Canvas* c : {&clipped, &free, &plain, &marked}) {
        SelectObject(c->dc, font);
        SetBkMode(c->dc, TRANSPARENT);
    }
    RECT narrow{10, 10, 20, 30};
    DrawTextW(clipped.dc, L"Cancel", -1, &narrow, DT_SINGLELINE);
    const RECT inside = clipped.Ink();
    EXPECT_GE(inside.left, 10);
    EXPECT_LE(inside.right, 20);
    DrawTextW(free.dc, L"Cancel", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.Ink().right, 30);

    RECT line{0, 0, 100, 40};
    DrawTextW(plain.dc, L"&OK", -1, &line, DT_SINGLELINE | DT_NOPREFIX);
    DrawTextW(marked.dc, L"&OK", -1, &line, DT_SINGLELINE);
    TEXTMETRICW tm{};
    GetTextMetricsW(marked.dc, &tm);
    int underline = 0, below = 0;
    for (int x = 0; x < 100; ++x) {
        underline += marked.At(x, tm.tmAscent + 1) == 0;
        below += plain.At(x, tm.tmAscent + 1) != 0xFFFFFF;
    }
    EXPECT_GE(underline, 5); // a solid line under the O
    EXPECT_EQ(below, 0);     // "OK" itself has nothing below its baseline

    for (Canvas* c : {&clipped, &free, &plain, &marked})
        SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

} // namespace
