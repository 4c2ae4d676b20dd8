// How GDI measures a line of text: each character advances the pen by its own width, with no kerning
// pairs, so a string's extent is the sum of its characters' extents.
#include <gtest/gtest.h>

#include <cwchar>

#include "support/canvas.h"
#include <windows.h>

namespace {

TEST(TextLayout, AStringsExtentIsTheSumOfItsCharactersWithoutKerning) {
    testing_support::Canvas canvas(8, 8);
    HFONT font = CreateFontW(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                             0, 0, 0, L"MS Shell Dlg");
    ASSERT_NE(font, nullptr);
    SelectObject(canvas.dc, font);
    // Pairs the dialog face kerns (To, AV, Yo, ff), and the message box's text.
    for (const wchar_t* text : {L"To", L"AV", L"Yo", L"offer",
                                L"Failed to find image file: JellyFish.jpg in the executable's path."}) {
        const int length = static_cast<int>(std::wcslen(text));
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, text, length, &extent));
        int sum = 0;
        for (int i = 0; i < length; ++i) {
            SIZE one{};
            ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, text + i, 1, &one));
            sum += one.cx;
        }
        EXPECT_EQ(extent.cx, sum) << "\"" << text << "\"";
    }
    SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(font);
}

} // namespace
