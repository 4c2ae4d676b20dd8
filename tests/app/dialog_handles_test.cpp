// The program's dialogs in-process, seen through our Windows layer: the demo dialog opened and closed
// many times gives every handle back, and each dialog carries its icons at the system's sizes.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "HandleTable.h"
#include "dialog_script.h"
#include "module/Internal.h"
#include "support/scratch_dir.h"

namespace {

using namespace dialog_script;

// Each opening loads the dialog's icons and builds the effect's window, DCs and bitmaps; closing must
// give every one of them back, so that nothing grows with the number of openings.
TEST(DemoDialog, OpeningAndClosingLeavesNoHandleBehind) {
    const testing_support::ScratchDir dir;
    testing_support::InDirectory here(dir.Path());
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg");
    constexpr int kCycles = 25;
    HWND main = nullptr;
    std::vector<win32::detail::LiveHandles> afterClose;
    win32::detail::LiveHandles whileOpen;
    std::vector<Driver::Step> steps{[&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; }};
    for (int i = 0; i < kCycles; ++i) {
        steps.push_back([&] { return PostMessageW(main, WM_COMMAND, ID_ANOTHER_DEMO, 0) != 0; });
        steps.push_back([&] {
            HWND demo = ActiveDialog(L"Dialog");
            if (!demo)
                return false;
            whileOpen = win32::detail::CountLiveHandles();
            return PostMessageW(demo, WM_COMMAND, IDCANCEL, 0) != 0;
        });
        steps.push_back([&] {
            if (ActiveDialog(L"Ondavel") != main)
                return false;
            afterClose.push_back(win32::detail::CountLiveHandles());
            return true;
        });
    }
    steps.push_back([&] { return PostMessageW(main, WM_COMMAND, IDOK, 0) != 0; });
    EXPECT_EQ(RunMainDialog(std::move(steps)), IDOK);

    ASSERT_EQ(afterClose.size(), static_cast<std::size_t>(kCycles));
    EXPECT_EQ(whileOpen.icons, afterClose.back().icons + 2) << "the open demo dialog holds its two icons";
    for (int i = 1; i < kCycles; ++i) {
        const win32::detail::LiveHandles& a = afterClose[0];
        const win32::detail::LiveHandles& b = afterClose[i];
        EXPECT_EQ(a, b) << "after closing " << i + 1 << " times: windows " << b.windows << " (" << a.windows
                        << " after the first), DCs " << b.dcs << " (" << a.dcs << "), bitmaps " << b.bitmaps
                        << " (" << a.bitmaps << "), brushes " << b.brushes << " (" << a.brushes << "), fonts "
                        << b.fonts << " (" << a.fonts << "), icons " << b.icons << " (" << a.icons << ")";
        if (a != b)
            break;
    }
}

// Each dialog carries the program's icon twice: at the system's icon size for alt-tab, and at its
// small icon size for the caption and the taskbar.
TEST(Dialogs, CarryTheIconAtTheSystemsLargeAndSmallSizes) {
    const testing_support::ScratchDir dir;
    testing_support::InDirectory here(dir.Path());
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg");
    const auto expectIcons = [](HWND dlg, const char* which) {
        const struct {
            WPARAM type;
            int cx, cy;
        } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
        for (const auto& size : sizes) {
            win32::detail::IconImage image;
            const auto icon = reinterpret_cast<HICON>(SendMessageW(dlg, WM_GETICON, size.type, 0));
            ASSERT_TRUE(win32::detail::GetIconImage(icon, image)) << which << ", icon " << size.type;
            EXPECT_EQ(image.width, GetSystemMetrics(size.cx)) << which << ", icon " << size.type;
            EXPECT_EQ(image.height, GetSystemMetrics(size.cy)) << which << ", icon " << size.type;
        }
    };
    HWND main = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] {
            expectIcons(main, "main dialog");
            return PostMessageW(main, WM_COMMAND, ID_ANOTHER_DEMO, 0) != 0;
        },
        [&] {
            HWND demo = ActiveDialog(L"Dialog");
            if (!demo)
                return false;
            expectIcons(demo, "demo dialog");
            return PostMessageW(demo, WM_COMMAND, IDCANCEL, 0) != 0;
        },
        [&] { return ActiveDialog(L"Ondavel") == main && PostMessageW(main, WM_COMMAND, IDOK, 0) != 0; },
    });
    EXPECT_EQ(result, IDOK);
}

} // namespace
