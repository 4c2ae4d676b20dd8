// Start-up and shutdown when the main dialog cannot be run: this executable's resources lack it.
#include <gtest/gtest.h>

#include <windows.h>

#include "testing/ComApartments.h"

TEST(StartUp, MissingMainDialogGivesMinusOneAndStillUninitialisesCom) {
    ASSERT_EQ(win32::detail::ComApartmentCount(), 0);
    wchar_t commandLine[] = L"--ignored argument";
    EXPECT_EQ(wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine, 1), -1);
    EXPECT_EQ(win32::detail::ComApartmentCount(), 0) << "teardown ran in full";
}
