// Disabling a window cancels its modes first: WM_CANCELMODE comes before WM_ENABLE, and DefWindowProcW
// answers it by releasing the mouse capture, so a child that holds the capture loses it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/window_class.h"
#include "support/wine.h"
#include <windows.h>

using testing_support::RunningOnWine;

namespace {

using Seen = std::pair<HWND, UINT>; // a window and a message it got
std::vector<Seen> g_seen;

LRESULT CALLBACK NotesModeMessages(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CANCELMODE || msg == WM_ENABLE || msg == WM_CAPTURECHANGED)
        g_seen.push_back({hwnd, msg});
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(EnableWindow, DisablingCancelsTheModeFirstAndTakesTheCaptureFromAChild) {
    [[maybe_unused]] static const bool registered =
        testing_support::RegisterTestClass(L"ModeNoter", NotesModeMessages);
    HWND parent = CreateWindowExW(0, L"ModeNoter", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"ModeNoter", L"child", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, parent,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SetCapture(child);
    ASSERT_EQ(GetCapture(), child);
    g_seen.clear();
    EnableWindow(parent, FALSE);
    // Wine's DefWindowProcW releases the capture only from the window that holds it, not as documented.
    const bool wineKeepsIt = RunningOnWine();
    EXPECT_EQ(GetCapture(), wineKeepsIt ? child : nullptr);
    std::vector<Seen> expected{{parent, WM_CANCELMODE}, {child, WM_CAPTURECHANGED}, {parent, WM_ENABLE}};
    if (wineKeepsIt)
        expected.erase(expected.begin() + 1);
    EXPECT_EQ(g_seen, expected);
    ReleaseCapture();
    DestroyWindow(parent);
}

} // namespace
