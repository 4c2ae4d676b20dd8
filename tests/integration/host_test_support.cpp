#include <gtest/gtest.h>

#include "host_test_support.h"
#include "support/window_class.h"

#include <algorithm>

namespace hosttest {

namespace {
constexpr WCHAR kClassName[] = L"HostTestRecordingWindow";

void RegisterOnce() {
    static const bool registered = testing_support::RegisterTestClass(kClassName, RecordingWindow::Proc);
    EXPECT_TRUE(registered);
}
} // namespace

RecordingWindow::RecordingWindow(DWORD style, RECT rect, HWND parentOrOwner) {
    RegisterOnce();
    hwnd = ::CreateWindowExW(0, kClassName, L"", style, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, parentOrOwner, nullptr, ::GetModuleHandleW(nullptr),
                             nullptr);
    EXPECT_NE(hwnd, nullptr);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

RecordingWindow::~RecordingWindow() {
    if (::IsWindow(hwnd)) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd);
    }
}

std::vector<UINT> RecordingWindow::Messages() const {
    std::vector<UINT> msgs;
    for (const Message& m : log)
        msgs.push_back(m.msg);
    return msgs;
}

bool RecordingWindow::Saw(UINT msg) const {
    return std::any_of(log.begin(), log.end(), [msg](const Message& m) { return m.msg == msg; });
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self) {
        self->log.push_back({uMsg, wParam});
        LRESULT lResult = 0;
        if (self->answer && self->answer(hWnd, uMsg, wParam, lParam, lResult))
            return lResult;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

COLORREF PictureColor(int x, int y) {
    return RGB((3 * x + 7) & 0xFF, (5 * y + 11) & 0xFF, 0x5A);
}

void MakePicture(CImage& image, int width, int height) {
    ASSERT_TRUE(image.Create(width, height, 32));
    auto* top = static_cast<std::uint8_t*>(image.GetBits());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(top + static_cast<std::ptrdiff_t>(y) * image.GetPitch());
        for (int x = 0; x < width; ++x) {
            const COLORREF c = PictureColor(x, y);
            row[x] = std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
        }
    }
}

::testing::AssertionResult SameField(const CWaterEffect& actual, const CWaterEffect& expected) {
    if (actual.m_nWidth != expected.m_nWidth || actual.m_nHeight != expected.m_nHeight)
        return ::testing::AssertionFailure()
               << "field " << actual.m_nWidth << "x" << actual.m_nHeight << ", expected " << expected.m_nWidth
               << "x" << expected.m_nHeight;
    const int n = actual.m_nWidth * actual.m_nHeight;
    const std::int32_t* maps[2][2] = {{actual.m_pHeight0, expected.m_pHeight0},
                                      {actual.m_pHeight1, expected.m_pHeight1}};
    for (int m = 0; m < 2; ++m) {
        for (int i = 0; i < n; ++i) {
            if (maps[m][0][i] != maps[m][1][i])
                return ::testing::AssertionFailure()
                       << "map " << m << " differs first at column " << i % actual.m_nWidth << ", row "
                       << i / actual.m_nWidth << ": " << maps[m][0][i] << ", expected " << maps[m][1][i];
        }
    }
    return ::testing::AssertionSuccess();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    // A hidden window whose timer wakes the pump at the deadline if nothing else has by then.
    RecordingWindow alarm(WS_POPUP, RECT{0, 0, 1, 1});
    ::SetTimer(alarm, 1, timeoutMs, nullptr);
    MSG msg;
    while (!done() && !alarm.Saw(WM_TIMER) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return done();
}

} // namespace hosttest
