// CString and the geometry classes as the program's code uses them.
#include <gtest/gtest.h>

#include <cwchar>

#include "atl/Point.h"
#include "atl/String.h"

namespace {

// A Windows call takes the string as LPCWSTR.
std::size_t Length(LPCWSTR psz) {
    return std::wcslen(psz);
}

TEST(CString, BuildsMessagesFromPiecesAndPassesAsWideString) {
    CString name(L"JellyFish.jpg");
    CString text = CString(L"Failed to find image file: ") + name + L" in the executable's path.";
    EXPECT_STREQ(static_cast<LPCWSTR>(text),
                 L"Failed to find image file: JellyFish.jpg in the executable's path.");
    EXPECT_EQ(Length(text), static_cast<std::size_t>(text.GetLength()));

    CString built = L"a" + CString(L"b");
    built += L"c";
    built += CString(L"d");
    built += L'e';
    EXPECT_EQ(built, L"abcde");
    EXPECT_EQ(name, CString(L"JellyFish.jpg")); // the piece is not changed by the concatenation
}

TEST(CString, NullAndEmptyAreTheEmptyString) {
    CString fromNull(static_cast<LPCWSTR>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_EQ(fromNull.GetLength(), 0);
    EXPECT_STREQ(fromNull, L""); // never a null pointer: MessageBoxW gets "" as its caption
    EXPECT_EQ(fromNull, CString(L""));

    CString s(L"x");
    s += static_cast<LPCWSTR>(nullptr);
    EXPECT_EQ(s, L"x");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ComparesByContentNotByPointer) {
    const WCHAR buffer[] = L"abc";
    CString a(L"abc"), b(buffer);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == buffer);
    EXPECT_TRUE(buffer == a);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(CString(L"abb") < a);
    EXPECT_TRUE(a < CString(L"abcd"));
    EXPECT_TRUE(a > L"ab");
    EXPECT_TRUE(CString(L"ab\u00e9") > L"abz"); // wide characters compare as code points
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

TEST(CPoint, ArithmeticAndRectHitTest) {
    CPoint p(3, 4);
    p += CPoint(1, -1);
    EXPECT_EQ(p, CPoint(4, 3));
    EXPECT_EQ(p - CPoint(4, 3), CPoint());
    EXPECT_EQ(-p, CPoint(-4, -3));

    CRect rc(10, 20, 478, 84);
    EXPECT_EQ(rc.Width(), 468);
    EXPECT_EQ(rc.Height(), 64);
    EXPECT_TRUE(rc.PtInRect(CPoint(10, 20)));   // left and top edges are inside
    EXPECT_FALSE(rc.PtInRect(CPoint(478, 30))); // right edge is outside
    EXPECT_FALSE(rc.PtInRect(CPoint(30, 84)));  // bottom edge is outside
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    const POINT& plain = p; // CPoint passes where a POINT is expected
    EXPECT_EQ(plain.x, 4);
}

} // namespace
