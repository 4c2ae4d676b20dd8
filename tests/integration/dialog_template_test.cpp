// Reading dialog templates from bytes: both layouts, and refusal of anything that is not whole.
#include <gtest/gtest.h>

#include "support/dialog_templates.h"
#include "dialogs/DialogTemplate.h"

using namespace testing_support;
using win32::detail::DialogTemplate;
using win32::detail::ParseDialogTemplate;

namespace {

// Feeds bytes built from one sample layout to the parser and checks the fields it yields, then
// damages the bytes and expects refusal. The sample adds two items to the three buttons: one whose
// text needs a surrogate pair, and one whose class is given by name instead of by number. Both
// template layouts are built from it, so the tests share the item order: buttons at 0 to 2, the
// text at 3, the named class at 4.
DialogLayout Sample() {
    DialogLayout layout = ThreeButtons();
    layout.items.push_back(
        {WS_CHILD | WS_VISIBLE | SS_CENTER, 5, 6, 70, 20, 0xFFFF, 0x0082, L"Caf\u00e9 \U0001F30A"});
    layout.items.push_back({WS_CHILD, 1, 2, 3, 4, 7, 0, L"", L"MyClass"});
    return layout;
}

TEST(DialogTemplate, ExtendedTemplateFields) {
    const auto bytes = BuildTemplateEx(Sample());
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.style, DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(t.cx, 317);
    EXPECT_EQ(t.cy, 95);
    EXPECT_EQ(t.caption, L"Three");
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, 400);
    EXPECT_EQ(t.charset, 1);
    EXPECT_EQ(t.typeface, L"MS Shell Dlg");
    EXPECT_FALSE(t.menu.present);
    EXPECT_FALSE(t.windowClass.present);
    ASSERT_EQ(t.items.size(), 5u);
    // WS_CHILD 0x40000000, WS_VISIBLE 0x10000000, WS_TABSTOP 0x00010000 and BS_DEFPUSHBUTTON 1
    // added together.
    EXPECT_EQ(t.items[0].style, 0x50010001u);
    EXPECT_EQ(t.items[0].id, DWORD(IDOK));
    EXPECT_TRUE(t.items[0].windowClass.isOrdinal);
    EXPECT_EQ(t.items[0].windowClass.ordinal, 0x0080);
    EXPECT_EQ(t.items[0].title.name, L"OK");
    EXPECT_EQ(t.items[2].x, 117);
    EXPECT_EQ(t.items[2].cx, 74);
    EXPECT_EQ(t.items[3].title.name, L"Caf\u00e9 \U0001F30A"); // the surrogate pair is joined
    EXPECT_EQ(t.items[3].id, 0xFFFFu);
    EXPECT_EQ(t.items[4].windowClass.name, L"MyClass");
    EXPECT_FALSE(t.items[4].title.name.size());
}

TEST(DialogTemplate, ClassicTemplateFields) {
    DialogLayout layout = Sample();
    const auto bytes = BuildClassicTemplate(layout);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    EXPECT_FALSE(t.extended);
    EXPECT_EQ(t.pointSize, 8);
    // The classic font block holds only a point size and a typeface, so the weight stays 0.
    EXPECT_EQ(t.weight, 0);
    EXPECT_EQ(t.typeface, L"MS Shell Dlg");
    ASSERT_EQ(t.items.size(), 5u);
    EXPECT_EQ(t.items[1].id, DWORD(IDCANCEL));
    EXPECT_EQ(t.items[1].title.name, L"Cancel");
    EXPECT_EQ(t.items[4].windowClass.name, L"MyClass");

    // Without DS_SETFONT there is no font block.
    layout.style &= ~DWORD(DS_SETFONT);
    const auto plain = BuildClassicTemplate(layout);
    // The result object still holds the previous parse. No font and five items, not ten, show that
    // the parser starts afresh.
    ASSERT_TRUE(ParseDialogTemplate(plain.data(), plain.size(), t));
    EXPECT_FALSE(t.hasFont);
    EXPECT_EQ(t.items.size(), 5u);
}

TEST(DialogTemplate, EveryTruncationIsRefused) {
    for (const auto& whole : {BuildTemplateEx(Sample()), BuildClassicTemplate(Sample())}) {
        // The last item may lose its trailing alignment only; any cut into its fields must fail.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            // The prefix is copied into storage of its own, so a read past its end cannot find the
            // remaining bytes of the whole template.
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            DialogTemplate t;
            EXPECT_FALSE(ParseDialogTemplate(cut.data(), cut.size(), t))
                << "accepted " << n << " of " << whole.size();
        }
    }
}

TEST(DialogTemplate, MalformedHeadersAreRefused) {
    const auto good = BuildTemplateEx(Sample());
    DialogTemplate t;

    auto version2 = good;
    // The first byte is the low byte of the extended template's version, which must be 1.
    version2[0] = 2;
    EXPECT_FALSE(ParseDialogTemplate(version2.data(), version2.size(), t));

    auto manyItems = good; // a count far beyond what the bytes can hold
    // The count follows the version, signature, help id, extended style and style: 2 + 2 + 4 + 4 +
    // 4 = 16. Both bytes at 0xFF claim 65535 items.
    manyItems[16] = 0xFF;
    manyItems[17] = 0xFF;
    EXPECT_FALSE(ParseDialogTemplate(manyItems.data(), manyItems.size(), t));

    // A caption without its terminator runs to the end of the data.
    Bytes b;
    // A classic header by hand: style, extended style, no items, a zero rectangle, no menu and no
    // class. With no items or font to read, the open caption is the only reason to refuse it.
    b.DWord(WS_POPUP);
    b.DWord(0);
    b.Word(0);
    for (int i = 0; i < 4; ++i)
        b.Short(0);
    b.Word(0);
    b.Word(0);
    b.Word(L'A');
    b.Word(L'B');
    EXPECT_FALSE(ParseDialogTemplate(b.data().data(), b.data().size(), t));

    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, t));
}

} // namespace
