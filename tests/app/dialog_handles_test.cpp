// The program's demo dialog opened and closed many times in-process: every handle table of our
// Windows layer is back to its size after each closing.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "HandleTable.h"
#include "dialog_script.h"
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

} // namespace
