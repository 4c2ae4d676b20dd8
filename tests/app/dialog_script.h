// Plays a script against the program's dialogs in-process: a hidden driver window's timer fires inside
// their modal loops (they share the thread's queue) and runs one step of the script on each tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainDlg.h"
#include "support/window_class.h"
#include "support/window_text.h"
#include "win32/user.h"

namespace dialog_script {

// Runs one step of the script on each tick of its timer; a step returns false to be tried again
// on the next tick (for a window that is still to appear).
class Driver {
public:
    using Step = std::function<bool()>;
    explicit Driver(std::vector<Step> steps) : m_steps(std::move(steps)) {
        [[maybe_unused]] static const bool registered =
            testing_support::RegisterTestClass(L"AppTestDriver", Proc);
        s_current = this;
        m_hWnd = CreateWindowExW(0, L"AppTestDriver", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
        SetTimer(m_hWnd, 1, 50, nullptr);
    }
    ~Driver() {
        DestroyWindow(m_hWnd);
        s_current = nullptr;
    }
    bool Finished() const { return m_next == m_steps.size(); }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_TIMER && s_current && !s_current->Finished() && ++s_current->m_tries < 100) {
            if (s_current->m_steps[s_current->m_next]()) {
                ++s_current->m_next;
                s_current->m_tries = 0;
            }
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    }
    static inline Driver* s_current = nullptr;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_tries = 0;
    HWND m_hWnd = nullptr;
};

inline std::wstring ClassOf(HWND h) {
    wchar_t buf[64] = {};
    GetClassNameW(h, buf, 64);
    return buf;
}

// The active window, when it is a dialog with this caption.
inline HWND ActiveDialog(const wchar_t* caption) {
    HWND h = GetActiveWindow();
    return h && ClassOf(h) == L"#32770" && testing_support::WindowText(h) == caption ? h : nullptr;
}

// Runs the main dialog with the script and returns its result.
inline INT_PTR RunMainDialog(std::vector<Driver::Step> steps) {
    Driver driver(std::move(steps));
    CMainDlg dlg;
    const INT_PTR result = dlg.DoModal(GetActiveWindow(), 0);
    EXPECT_TRUE(driver.Finished()) << "the script did not run to its end";
    return result;
}

} // namespace dialog_script
