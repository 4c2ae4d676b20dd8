// Window DCs while the window paints: only the DC that BeginPaint gives is clipped to the update
// region; a DC taken with GetDC meanwhile draws on the whole client area.
#include <gtest/gtest.h>

#include "support/window_class.h"
#include <windows.h>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

COLORREF g_paintColour = kBlue;
// What the last WM_PAINT read back through each DC.
struct PaintReadings {
    COLORREF paintInside = 0, ownInside = 0, ownOutside = 0, ownDrawn = 0;
} g_read;

void Fill(HDC dc, RECT rc, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// Fills the whole client area through the paint DC, reads it back inside the update region (5, 5)
// and outside it (60, 60) through a DC of its own, then draws a square outside it through that DC.
LRESULT CALLBACK PaintsThroughBothDcs(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC paint = BeginPaint(hwnd, &ps);
    Fill(paint, RECT{0, 0, 100, 80}, g_paintColour);
    g_read.paintInside = GetPixel(paint, 5, 5);
    HDC own = GetDC(hwnd);
    g_read.ownInside = GetPixel(own, 5, 5);
    g_read.ownOutside = GetPixel(own, 60, 60);
    Fill(own, RECT{40, 40, 50, 50}, kGreen);
    g_read.ownDrawn = GetPixel(own, 45, 45);
    ReleaseDC(hwnd, own);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST(WindowDc, OnlyTheBeginPaintDcIsClippedToTheUpdateRegion) {
    [[maybe_unused]] static const bool registered =
        testing_support::RegisterTestClass(L"PaintsThroughBothDcs", PaintsThroughBothDcs);
    HWND hwnd = CreateWindowExW(0, L"PaintsThroughBothDcs", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd); // all blue
    g_paintColour = kRed;
    const RECT part{0, 0, 10, 10};
    InvalidateRect(hwnd, &part, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(g_read.paintInside, kRed);
    EXPECT_EQ(g_read.ownInside, kRed);
    EXPECT_EQ(g_read.ownOutside, kBlue) << "the paint DC drew only inside the update region";
    EXPECT_EQ(g_read.ownDrawn, kGreen) << "a DC from GetDC is not clipped to the update region";
    DestroyWindow(hwnd);
}

} // namespace
