// What the program's start-up calls report: the thread's COM apartment and common-controls set-up.
#include <gtest/gtest.h>

#include <objbase.h>
#include <commctrl.h>

#include "testing/ComApartments.h"

namespace {

TEST(DialogStartup, ComApartmentIsCountedPerThread) {
    const int before = win32::detail::ComApartmentCount();
    EXPECT_EQ(CoInitialize(nullptr), before == 0 ? S_OK : S_FALSE);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE); // already initialised: still counted
    EXPECT_EQ(win32::detail::ComApartmentCount(), before + 2);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(win32::detail::ComApartmentCount(), before);
    if (before == 0) {
        CoUninitialize(); // unbalanced: nothing happens
        EXPECT_EQ(win32::detail::ComApartmentCount(), 0);
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    }
}

TEST(DialogStartup, CommonControlsCheckTheStructureSize) {
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&icc));
    icc.dwSize = 12;
    EXPECT_FALSE(InitCommonControlsEx(&icc));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

} // namespace
