// CString and CPoint as the program's code uses them.
#include <gtest/gtest.h>

#include "atl/Point.h"
#include "atl/String.h"

namespace {

TEST(CString, BuildsMessagesFromPiecesAndPassesAsWideString) {
    CString name(L"JellyFish.jpg");
    CString text = CString(L"Failed to find image file: ") + name + L" in the executable's path.";
    EXPECT_STREQ(text, L"Failed to find image file: JellyFish.jpg in the executable's path.");
    EXPECT_STREQ(name, L"JellyFish.jpg"); // the piece is not changed by the concatenation

    CString built(L"a");
    built += L"b";
    built += CString(L"c");
    EXPECT_STREQ(built, L"abc");
}

TEST(CString, NullIsTheEmptyString) {
    CString fromNull(static_cast<LPCWSTR>(nullptr));
    EXPECT_STREQ(fromNull, L""); // never a null pointer: MessageBoxW gets "" as its caption

    CString s(L"x");
    s += static_cast<LPCWSTR>(nullptr);
    EXPECT_STREQ(s + static_cast<LPCWSTR>(nullptr), L"x");
}

TEST(CPoint, FromMouseLParamTakesSignedHalves) {
    struct Case {
        LPARAM lParam;
        LONG x, y;
    } cases[] = {
        {MAKELPARAM(100, 63), 100, 63},
        {MAKELPARAM(0xFFFF, 0xFFFE), -1, -2}, // left of and above the client area
        {MAKELPARAM(0x7FFF, 0x8000), 32767, -32768},
        {static_cast<LPARAM>(0x12345678ABCDLL), 0xABCD - 0x10000, 0x5678}, // bits above 32 ignored
    };
    for (const Case& c : cases) {
        CPoint pt(c.lParam);
        EXPECT_EQ(pt.x, c.x) << std::hex << c.lParam;
        EXPECT_EQ(pt.y, c.y) << std::hex << c.lParam;
    }
}

} // namespace
