// Shared by the window manager's tests: a window class that records the messages it gets, and helpers
// to make windows and to run the queue dry.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "support/waiting_messages.h"
#include "testing/FakeClock.h"
#include "windows/Internal.h"
#include <windows.h>

namespace wmtest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every window of the class "Recorder" logs its messages here, then passes them to the hook (when it
// returns a value, that is the result) or to DefWindowProcW.
struct Recorder {
    static inline std::vector<Seen> log;
    static inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> hook;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        log.push_back({h, m, w, l});
        if (hook)
            if (std::optional<LRESULT> r = hook(h, m, w, l))
                return *r;
        return DefWindowProcW(h, m, w, l);
    }
    static void Register() {
        static bool done = false;
        if (done)
            return;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.cbWndExtra = 16;
        wc.lpszClassName = L"Recorder";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        done = true;
    }
    // The messages in `log` that are one of `which`, in order.
    static std::vector<UINT> Only(std::initializer_list<UINT> which) {
        std::vector<UINT> out;
        for (const Seen& s : log)
            for (UINT m : which)
                if (s.message == m)
                    out.push_back(m);
        return out;
    }
    static std::vector<HWND> WindowsOf(UINT message) {
        std::vector<HWND> out;
        for (const Seen& s : log)
            if (s.message == message)
                out.push_back(s.hwnd);
        return out;
    }
};

inline HWND TopLevel(int x = 10, int y = 10, int w = 100, int h = 80, DWORD style = WS_POPUP | WS_CAPTION,
                     HWND owner = nullptr) {
    Recorder::Register();
    return CreateWindowExW(0, L"Recorder", L"top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

inline HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
    Recorder::Register();
    return CreateWindowExW(0, L"Recorder", L"child", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Dispatches everything that is waiting, and what dispatching it queues.
inline void Drain() {
    testing_support::DispatchWaiting();
}

// Drains the queue with every WM_PAINT answered by BeginPaint and EndPaint, and gives each painted
// window with the area it was given (rcPaint, in its client coordinates), in painting order.
struct PaintArea {
    HWND hwnd;
    RECT area;
};
inline std::vector<PaintArea> DrainNotingPaintAreas() {
    std::vector<PaintArea> areas;
    const auto previous = Recorder::hook;
    Recorder::hook = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return previous ? previous(h, m, w, l) : std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        areas.push_back({h, ps.rcPaint});
        EndPaint(h, &ps);
        return 0;
    };
    Drain();
    Recorder::hook = previous;
    return areas;
}

// Windows made through it are destroyed and the log and hook reset at the end of each test; the fake
// clock is switched on for the test when asked.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(bool fakeClock = false) : m_fake(fakeClock) {}
    void SetUp() override {
        win32::detail::UseFakeClock(m_fake);
        Recorder::Register();
        Drain();
        Recorder::log.clear();
        Recorder::hook = nullptr;
    }
    void TearDown() override {
        Recorder::hook = nullptr;
        for (HWND h : m_windows)
            if (IsWindow(h))
                DestroyWindow(h);
        Drain();
        Recorder::log.clear();
        win32::detail::UseFakeClock(false);
    }
    HWND Keep(HWND h) {
        EXPECT_NE(h, nullptr);
        m_windows.push_back(h);
        return h;
    }

private:
    bool m_fake;
    std::vector<HWND> m_windows;
};

class FakeClockTest : public WindowTest {
protected:
    FakeClockTest() : WindowTest(true) {}
};

} // namespace wmtest
