// The program's dialogs when the effect's buffers cannot be allocated: this test program replaces the
// global operator new so that, once armed, every request from a given size up fails as it would for
// a picture too big for the memory at hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "DemoDlg.h"
#include "dialog_script.h"
#include "support/scratch_dir.h"
#include "win32/gdi.h"

namespace {
std::size_t g_failFrom = 0; // 0: nothing fails
}

void* operator new(std::size_t size) {
    if (g_failFrom && size >= g_failFrom)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace dialog_script;

// Every pixel of the client area's top part has the dialog's face colour.
bool Bare(HWND dlg, int width, int height) {
    HDC dc = GetDC(dlg);
    const COLORREF face = GetPixel(dc, 0, 0);
    int other = 0;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 9)
            other += GetPixel(dc, x, y) != face;
    ReleaseDC(dlg, dc);
    return other == 0;
}

struct Armed {
    explicit Armed(std::size_t from) { g_failFrom = from; }
    ~Armed() { g_failFrom = 0; }
};

// The demo picture is 1024 x 768: its output buffer and height maps (3 MiB each) cannot be had, while
// its decoding (2.25 MiB of RGB) and the banner's buffers (120 kB) can. The demo dialog reports the
// picture as it reports one it cannot load and opens bare; the main dialog's effect runs on.
TEST(AllocationFailure, DemoDialogReportsThePictureAndOpensBare) {
    const testing_support::ScratchDir dir;
    testing_support::InDirectory here(dir.Path());
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg");
    const Armed armed(3 << 20);
    HWND main = nullptr, box = nullptr, demo = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] { return PostMessageW(main, WM_COMMAND, ID_ANOTHER_DEMO, 0) != 0; },
        [&] { return (box = ActiveDialog(L"")) != nullptr; },
        [&] {
            HWND text = GetWindow(box, GW_CHILD);
            EXPECT_EQ(testing_support::WindowText(text),
                      L"Failed to find image file: JellyFish.jpg in the executable's path.");
            return PostMessageW(box, WM_COMMAND, IDOK, 0) != 0;
        },
        [&] { return (demo = ActiveDialog(L"Dialog")) != nullptr; },
        [&] {
            EXPECT_TRUE(Bare(demo, 700, 200)) << "no picture on the demo dialog";
            return true;
        },
        [&] { return PostMessageW(demo, WM_COMMAND, IDOK, 0) != 0; },
        [&] { return ActiveDialog(L"Ondavel") == main; },
        [&] {
            EXPECT_FALSE(Bare(main, 468, 64)) << "the banner is still there";
            return PostMessageW(main, WM_COMMAND, IDOK, 0) != 0;
        },
    });
    EXPECT_EQ(result, IDOK);
}

// Not even the banner's buffers: the main dialog opens without its effect and works all the same.
TEST(AllocationFailure, MainDialogRunsOnWithoutTheBanner) {
    const Armed armed(64 << 10);
    HWND main = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] {
            EXPECT_TRUE(Bare(main, 468, 64));
            return PostMessageW(main, WM_COMMAND, IDCANCEL, 0) != 0;
        },
    });
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
