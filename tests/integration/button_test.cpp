// Push buttons: pressing with the mouse and Space, the button messages, and both looks.
#include <gtest/gtest.h>

#include <string>

#include "support/dialog_harness.h"
#include "support/dialog_templates.h"
#include "dialogs/Internal.h"
#include <windows.h>
#include "gdi/Internal.h"
#include "testing/VisualStyles.h"

using namespace testing_support;
using win32::detail::ButtonLook;

namespace {

// Drives push buttons through window messages and checks their state, the commands the parent
// receives and the pixels they paint. The fixture makes a parent and a button per test and sends
// mouse and key messages straight to the button, so results can be read at once. The look tests
// need no window: they paint on an 88 by 23 memory canvas and read single pixels. Colours are
// compared as 0xRRGGBB numbers; a COLORREF keeps red in its low byte, so the conversion here swaps
// red and blue, and RGB(0, 0, 255) becomes 0x0000FF.
std::uint32_t Word(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
std::uint32_t Sys(int index) {
    return Word(GetSysColor(index));
}

struct ButtonFixture : ::testing::Test {
    PlainWindow parent;
    HWND button = nullptr;
    void SetUp() override {
        // Comes before the creation below, which looks the Button class up by name.
        win32::detail::EnsureDialogClasses();
        // For a child window the menu argument is the control id: this 7 is what Clicks() looks
        // for. The width of 88 puts the last column inside at x = 87.
        button =
            CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10,
                            88, 23, parent.hwnd, reinterpret_cast<HMENU>(UINT_PTR{7}), nullptr, nullptr);
        // A fatal failure in SetUp keeps the test body from running with a null button.
        ASSERT_NE(button, nullptr);
    }
    // wParam lists the mouse buttons held: none once the left one is released, the left one for a
    // press or a drag. Coordinates are relative to the button's client area.
    void Mouse(UINT msg, int x, int y) {
        SendMessageW(button, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // BM_GETSTATE packs several flags, focus among them, so the pushed bit has to be masked out.
    bool Pushed() { return (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    // Counts over the parent's whole command list, which the tests do not clear, so they compare
    // running totals: a refused second click is again 1, not 0. The id, the notification code and
    // the sending window must all match.
    std::size_t Clicks() {
        std::size_t n = 0;
        for (const auto& c : parent.commands)
            n += c.id == 7 && c.code == BN_CLICKED && c.from == button;
        return n;
    }
};

TEST_F(ButtonFixture, MouseClicksOnReleaseInsideOnly) {
    Mouse(WM_LBUTTONDOWN, 5, 5);
    EXPECT_TRUE(Pushed());
    // With real input the capture is what brings moves and the release outside the button to it.
    // These messages are sent to the button directly and would arrive anyway, so the capture is
    // checked by itself.
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    Mouse(WM_MOUSEMOVE, 200, 5); // dragged off: the button comes up
    EXPECT_FALSE(Pushed());
    Mouse(WM_MOUSEMOVE, 80, 20); // and back on: down again
    EXPECT_TRUE(Pushed());
    Mouse(WM_LBUTTONUP, 80, 20);
    EXPECT_FALSE(Pushed());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Clicks(), 1u);

    Mouse(WM_LBUTTONDOWN, 5, 5);
    // The press is abandoned here, so the total stays at 1, yet the capture must be given up as
    // after a real click.
    Mouse(WM_LBUTTONUP, 88, 5); // the right edge is outside
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    Mouse(WM_LBUTTONUP, 5, 5); // a release without a press is nothing
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(ButtonFixture, SpacePressesAndReleasingClicks) {
    SetFocus(button);
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
    // Bit 30 of lParam says that the key was already down, which marks a repeat; the low word is
    // the repeat count.
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0x40000001); // auto-repeat changes nothing
    EXPECT_TRUE(Pushed());
    EXPECT_EQ(Clicks(), 0u);
    // Bits 30 and 31 together mean the key was down and is now going up. The click belongs to this
    // message, not to the key going down.
    SendMessageW(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
    EXPECT_FALSE(Pushed());
    EXPECT_EQ(Clicks(), 1u);

    // Losing the focus while Space is down cancels the press.
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
    SetFocus(parent.hwnd);
    EXPECT_FALSE(Pushed());
    // The key still comes up after the press was cancelled; a button that clicked on any Space
    // release would count 2 here.
    SendMessageW(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(ButtonFixture, ButtonMessages) {
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(), 1u);
    EnableWindow(button, FALSE);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(), 1u); // a disabled button cannot be clicked
    EnableWindow(button, TRUE);

    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(Pushed());
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(Pushed());
    SetFocus(button);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_FOCUS, BST_FOCUS);

    // Dialog code uses this answer to tell a default push button from an ordinary one, so it must
    // follow the style change made next.
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // Changes the button type only. The general window style bits share the same value, and losing
    // WS_TABSTOP there would take the button out of the Tab order.
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP),
              WS_CHILD | WS_VISIBLE | WS_TABSTOP); // the rest stays

    HFONT font = CreateFontW(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"MS Shell Dlg");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), font);
    // The button goes first because it still refers to the font; the font belongs to the test,
    // which deletes it.
    DestroyWindow(button);
    DeleteObject(font);
}

TEST_F(ButtonFixture, PaintsIntoItsWindow) {
    // The expected pixels are system colours, which only the classic look uses here. The checks
    // below are non-fatal, so the manifest's setting is put back at the end even when one fails.
    win32::detail::ForceVisualStylesForTesting(false);
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // No message loop runs in this test; UpdateWindow delivers the pending paint directly, to the
    // parent first and then to the button on top of it.
    UpdateWindow(parent.hwnd);
    UpdateWindow(button);
    HDC dc = GetDC(button);
    EXPECT_EQ(Word(GetPixel(dc, 0, 0)), Sys(COLOR_3DDKSHADOW)); // the default frame
    // The default frame takes the outermost pixel, which moves the raised edge in by one, to (1,
    // 1).
    EXPECT_EQ(Word(GetPixel(dc, 1, 1)), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Word(GetPixel(dc, 10, 11)), Sys(COLOR_BTNFACE));
    ReleaseDC(button, dc);
    win32::detail::UseManifestVisualStylesForTesting();
}

// The two looks, drawn on a memory DC at the size of the program's OK button.
struct Drawn {
    // The starting colour is none of the themed colours expected below, so a pixel that was not
    // painted can be recognised.
    Canvas canvas{88, 23, 0x123456};
    Drawn(ButtonLook look, const wchar_t* text = L"OK") {
        HFONT font = CreateFontW(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"MS Shell Dlg");
        win32::detail::PaintButton(canvas.dc, RECT{0, 0, 88, 23}, look, font, text);
        // A font cannot be deleted while it is selected into a DC, so a stock font takes its place
        // first.
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    std::uint32_t At(int x, int y) const { return canvas.At(x, y); }
    // Bounding box of pixels darker than `limit` in every channel (the label's ink).
    RECT Ink(std::uint32_t limit) const {
        // Starts inside out, so the first dark pixel sets all four sides: one at (40, 8) gives
        // {40, 8, 41, 9}, with right and bottom exclusive. With no dark pixel right stays 0, which
        // the tests read as "no ink".
        RECT r{88, 23, 0, 0};
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 88; ++x) {
                const std::uint32_t p = At(x, y);
                // All three channels must be below the limit. At 0x40 the accent colour 0x0078D7
                // is no ink, although its red is 0.
                if (((p >> 16) & 0xFF) < limit && ((p >> 8) & 0xFF) < limit && (p & 0xFF) < limit) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
            }
        return r;
    }
};

// Callers pass the flags by position: Look(false, true, false, true) is classic, default, not
// pushed, focused.
ButtonLook Look(bool themed, bool isDefault, bool pushed = false, bool focused = false, bool hot = false,
                bool enabled = true) {
    ButtonLook look;
    look.themed = themed;
    look.isDefault = isDefault;
    look.pushed = pushed;
    look.focused = focused;
    look.hot = hot;
    look.enabled = enabled;
    return look;
}

TEST(ButtonLooks, ClassicRaisedEdgesDefaultFramePressedAndFocus) {
    const std::uint32_t face = Sys(COLOR_BTNFACE), dark = Sys(COLOR_3DDKSHADOW), hi = Sys(COLOR_BTNHIGHLIGHT),
                        shadow = Sys(COLOR_BTNSHADOW), light = Sys(COLOR_3DLIGHT);
    // A plain button has two nested edges, each light at the top left and dark at the bottom
    // right; (87, 22) is the last pixel of the 88 by 23 area.
    const Drawn plain(Look(false, false));
    EXPECT_EQ(plain.At(0, 0), hi);
    EXPECT_EQ(plain.At(87, 22), dark);
    EXPECT_EQ(plain.At(1, 1), light);
    EXPECT_EQ(plain.At(86, 21), shadow);
    EXPECT_EQ(plain.At(5, 11), face);

    const Drawn def(Look(false, true));
    // The frame pushes the raised edge in by one pixel: the highlight moves from (0, 0) to (1, 1)
    // and the dark corner from (87, 22) to (86, 21).
    EXPECT_EQ(def.At(0, 0), dark);
    EXPECT_EQ(def.At(0, 11), dark);
    EXPECT_EQ(def.At(1, 1), hi);
    EXPECT_EQ(def.At(86, 21), dark);

    // Pressed: flat inside the frame, the label one pixel down and right.
    const Drawn pressed(Look(false, true, true));
    EXPECT_EQ(pressed.At(1, 1), shadow);
    // Only near-black pixels count at 0x40. If the frame counted too, both boxes would begin at 0
    // and the shift of the label would not show.
    const RECT up = def.Ink(0x40), down = pressed.Ink(0x40);
    EXPECT_EQ(down.left, up.left + 1);
    EXPECT_EQ(down.top, up.top + 1);
    // The middle of the button is 88 / 2 = 44 and 23 / 2 = 11.5. The tolerance is there because
    // the box encloses the ink, not the text cell.
    EXPECT_NEAR((up.left + up.right) / 2.0, 44.0, 1.5); // centred
    EXPECT_NEAR((up.top + up.bottom) / 2.0, 11.5, 2.0);

    // Focus: a dotted outline four pixels in, drawn by inverting every other pixel.
    const Drawn focused(Look(false, true, false, true));
    EXPECT_EQ(focused.At(4, 4), face ^ 0xFFFFFFu);
    EXPECT_EQ(focused.At(5, 4), face);
    EXPECT_EQ(focused.At(6, 4), face ^ 0xFFFFFFu);

    // Disabled: etched grey text, no black ink.
    const Drawn disabled(Look(false, false, false, false, false, false));
    EXPECT_EQ(disabled.Ink(0x40).right, 0);
    // Ink compares with "less than", so the limit is one above the shadow's green channel: 0xA0
    // would give 0xA1, and pixels of exactly that grey count.
    EXPECT_GT(disabled.Ink(((shadow >> 8) & 0xFF) + 1).right, 0);
}

TEST(ButtonLooks, ThemedFlatFaceBordersAndStates) {
    struct Case {
        const char* name;
        ButtonLook look;
        // Expected at the outermost pixel, one pixel in and four pixels in. Only the default row
        // has an inner colour that differs from its fill, as its ring is two pixels wide.
        std::uint32_t border, inner, fill;
    };
    const Case cases[] = {
        {"normal", Look(true, false), 0xADADAD, 0xE1E1E1, 0xE1E1E1},
        {"default: accent ring", Look(true, true), 0x0078D7, 0x0078D7, 0xE1E1E1},
        {"hover", Look(true, false, false, false, true), 0x0078D7, 0xE5F1FB, 0xE5F1FB},
        {"pressed", Look(true, true, true), 0x005499, 0xCCE4F7, 0xCCE4F7},
        {"disabled", Look(true, true, false, false, false, false), 0xBFBFBF, 0xCCCCCC, 0xCCCCCC},
    };
    // The pressed and disabled rows are default buttons as well, and their inner pixel has the
    // fill colour: both states win over the accent ring.
    for (const Case& c : cases) {
        const Drawn d(c.look);
        EXPECT_EQ(d.At(0, 11), c.border) << c.name;
        EXPECT_EQ(d.At(87, 11), c.border) << c.name;
        EXPECT_EQ(d.At(44, 0), c.border) << c.name;
        EXPECT_EQ(d.At(1, 11), c.inner) << c.name;
        EXPECT_EQ(d.At(4, 11), c.fill) << c.name;
        EXPECT_NE(d.At(0, 0), c.border) << c.name; // the rounded corner lets the dialog face through
        EXPECT_NE(d.At(0, 0), 0x123456u) << c.name;
    }
    EXPECT_GT(Drawn(Look(true, false)).Ink(0x40).right, 0);
    // The limit is higher than for the enabled label, so mid-dark greys would be caught as well as
    // black.
    EXPECT_EQ(Drawn(Look(true, false, false, false, false, false)).Ink(0x80).right, 0); // grey label
}

TEST(ButtonLooks, FocusCuesAndRoundedRectsStayOnTheSurface) {
    Canvas canvas(12, 10, 0xFFFFFF);

    // The focus cue inverts, so drawing it twice leaves the surface as it was.
    std::vector<std::uint32_t> before(canvas.bits, canvas.bits + 12 * 10);
    RECT cue{-3, 1, 11, 20}; // partly off the surface
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &cue));
    // Without this check a cue that drew nothing at all would pass the comparison after the second
    // call.
    EXPECT_NE(std::vector<std::uint32_t>(canvas.bits, canvas.bits + 12 * 10), before);
    EXPECT_TRUE(DrawFocusRect(canvas.dc, &cue));
    EXPECT_EQ(std::vector<std::uint32_t>(canvas.bits, canvas.bits + 12 * 10), before);

    // A rounded rectangle far larger than the surface stays on it.
    win32::detail::FillRoundedRect(canvas.dc, RECT{-50, -50, 60, 60}, 3, RGB(0, 0, 255), RGB(0, 0, 0));
    // The rectangle's edges lie far off the 12 by 10 surface, so this pixel shows the fill, the
    // first of the two colours.
    EXPECT_EQ(canvas.At(5, 5), 0x0000FFu);
}

} // namespace
