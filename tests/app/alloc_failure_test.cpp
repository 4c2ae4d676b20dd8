// The program's dialogs when the effect's buffers cannot be allocated: this test program replaces the
// global operator new so that, once armed, every request from a given size up fails as it would for
// a picture too big for the memory at hand.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "DemoDlg.h"
#include "dialog_script.h"
#include "support/scratch_dir.h"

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

struct Armed {
    explicit Armed(std::size_t from) { g_failFrom = from; }
    ~Armed() { g_failFrom = 0; }
};

// The demo picture is 1024 x 768: its output buffer and height maps (3 MiB each) cannot be had, while
// its decoding (2.25 MiB of RGB) and the banner's buffers (120 kB) can. The demo dialog reports the
// picture as it reports one it cannot load and opens bare; the main dialog's effect runs on.
TEST(AllocationFailure, DemoDialogReportsThePictureAndOpensBare) {
    const testing_support::ScratchDir dir;
    std::filesystem::copy_file(ONDAVEL_PICTURE, dir.Path() / "JellyFish.jpg");
    const Armed armed(3 << 20);
    ExpectMessageBoxThenEmptyDemo(dir.Path());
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
