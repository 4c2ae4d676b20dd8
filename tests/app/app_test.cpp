// The program's two dialogs run in-process, from the program's own resources, driven by a script
// (dialog_script.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DemoDlg.h"
#include "dialog_script.h"
#include "MainDlg.h"
#include "atl/Image.h"
#include "ImagePixelReader.h"
#include "support/scratch_dir.h"
#include "support/window_class.h"
#include "support/window_text.h"

namespace {

using testing_support::WindowText;
using namespace dialog_script;

RECT ChildRect(HWND dlg, int id) {
    RECT rc{};
    GetWindowRect(GetDlgItem(dlg, id), &rc);
    return rc;
}

// The banner as the dialog must show it: its rows are stored top row first.
COLORREF BannerPixel(int x, int y) {
    HRSRC res = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_WATER_BANNER), RT_BITMAP);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleW(nullptr), res)));
    const auto* colours = reinterpret_cast<const RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
    const BYTE index = bytes[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + y * 468 + x];
    return RGB(colours[index].rgbRed, colours[index].rgbGreen, colours[index].rgbBlue);
}

TEST(MainDialog, ShowsTheBannerUprightAndTheButtonsInOrder) {
    HWND main = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] {
            const RECT another = ChildRect(main, ID_ANOTHER_DEMO), ok = ChildRect(main, IDOK),
                       cancel = ChildRect(main, IDCANCEL);
            EXPECT_EQ(WindowText(GetDlgItem(main, ID_ANOTHER_DEMO)), L"Another Demo");
            EXPECT_EQ(WindowText(GetDlgItem(main, IDOK)), L"OK");
            EXPECT_EQ(WindowText(GetDlgItem(main, IDCANCEL)), L"Cancel");
            EXPECT_LT(another.right, ok.left);
            EXPECT_LT(ok.right, cancel.left);
            EXPECT_EQ(another.top, ok.top);
            EXPECT_EQ(GetFocus(), GetDlgItem(main, IDOK));
            // Several steps have drawn the calm surface, and no drop has fallen yet (1.5 s).
            HDC dc = GetDC(main);
            int wrong = 0;
            for (int y = 0; y < 64; y += 3)
                for (int x = 0; x < 468; x += 5)
                    wrong += GetPixel(dc, x, y) != BannerPixel(x, y);
            ReleaseDC(main, dc);
            EXPECT_EQ(wrong, 0) << "pixels of the banner shown wrongly";
            return true;
        },
        [&] { return PostMessageW(main, WM_COMMAND, IDOK, 0) != 0; },
    });
    EXPECT_EQ(result, IDOK);
}

TEST(DemoDialog, ShowsThePictureUpsideDownAtTheClientOrigin) {
    const testing_support::ScratchDir dir;
    testing_support::InDirectory here(dir.Path());
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    CImage picture;
    ASSERT_EQ(picture.Load(L"JellyFish.jpg"), S_OK);
    HWND main = nullptr, demo = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        // Any notification code opens it.
        [&] { return PostMessageW(main, WM_COMMAND, MAKEWPARAM(ID_ANOTHER_DEMO, 1234), 0) != 0; },
        // Under wine the dialog can be active a moment before its owner is disabled and its modal
        // loop runs; a disabled owner that never comes ends the script unfinished.
        [&] { return (demo = ActiveDialog(L"Dialog")) != nullptr && !IsWindowEnabled(main); },
        [] { return true; }, // one more tick of the script (50 ms): the effect has drawn
        [&] {
            CImagePixelReader reader(picture);
            const int h = picture.GetHeight();
            HDC dc = GetDC(demo);
            int wrong = 0;
            for (int y = 1; y < 40; ++y)
                for (int x = 1; x < 200; x += 7)
                    wrong += GetPixel(dc, x, y) != reader.GetColor(x, h - 1 - y);
            ReleaseDC(demo, dc);
            EXPECT_EQ(wrong, 0) << "the picture's bottom row belongs at the top of the dialog";
            return true;
        },
        [&] { return PostMessageW(demo, WM_COMMAND, IDCANCEL, 0) != 0; },
        [&] { return ActiveDialog(L"Ondavel") == main && IsWindowEnabled(main); },
        [&] { return PostMessageW(main, WM_COMMAND, IDCANCEL, 0) != 0; },
    });
    EXPECT_EQ(result, IDCANCEL) << "the demo dialog's result never reaches the main dialog's";
}

TEST(DemoDialog, MissingPictureIsReportedAndTheDialogStillOpens) {
    const testing_support::ScratchDir dir;
    ExpectMessageBoxThenEmptyDemo(dir.Path());
}

TEST(DemoDialog, FileThatIsNotAPictureIsReportedTheSameWay) {
    const testing_support::ScratchDir dir;
    std::ofstream(dir.Path() / "JellyFish.jpg") << "not a picture\n";
    ExpectMessageBoxThenEmptyDemo(dir.Path());
}

// The main dialog opens in the middle of the work area, the demo dialog over the main dialog.
TEST(Dialogs, OpenCentredTheDemoOverTheMainDialog) {
    const testing_support::ScratchDir dir;
    testing_support::InDirectory here(dir.Path());
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    const auto centre = [](const RECT& rc) {
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    const auto expectCentredOver = [&](HWND dlg, const RECT& over, const char* which) {
        RECT rc{};
        GetWindowRect(dlg, &rc);
        const POINT a = centre(rc), b = centre(over);
        EXPECT_LE(std::abs(a.x - b.x), 1) << which;
        EXPECT_LE(std::abs(a.y - b.y), 1) << which;
    };
    HWND main = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] {
            MONITORINFO mi{};
            mi.cbSize = sizeof mi;
            GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &mi);
            expectCentredOver(main, mi.rcWork, "the main dialog on the work area");
            return PostMessageW(main, WM_COMMAND, ID_ANOTHER_DEMO, 0) != 0;
        },
        [&] {
            HWND demo = ActiveDialog(L"Dialog");
            if (!demo)
                return false;
            RECT rcMain{};
            GetWindowRect(main, &rcMain);
            expectCentredOver(demo, rcMain, "the demo dialog over the main dialog");
            return PostMessageW(demo, WM_COMMAND, IDCANCEL, 0) != 0;
        },
        [&] { return ActiveDialog(L"Ondavel") == main && PostMessageW(main, WM_COMMAND, IDOK, 0) != 0; },
    });
    EXPECT_EQ(result, IDOK);
}

} // namespace
