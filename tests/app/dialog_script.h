// Plays a script against the program's dialogs in-process: a hidden driver window's timer fires inside
// their modal loops (they share the thread's queue) and runs one step of the script on each tick.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainDlg.h"
#include "support/scratch_dir.h"
#include "support/window_class.h"
#include "support/window_text.h"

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

// A window of the dialog class: the one kind of window that keeps a dialog procedure.
inline bool IsDialog(HWND h) {
    return GetWindowLongPtrW(h, DWLP_DLGPROC) != 0;
}

// A control's class as the dialog manager tells them apart, by its WM_GETDLGCODE answer: "Button",
// "Static", or "" for any other.
inline std::wstring ClassOf(HWND control) {
    const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        return L"Button";
    return code & DLGC_STATIC ? L"Static" : L"";
}

// The active window, when it is a dialog with this caption.
inline HWND ActiveDialog(const wchar_t* caption) {
    HWND h = GetActiveWindow();
    return h && IsDialog(h) && testing_support::WindowText(h) == caption ? h : nullptr;
}

// Runs the main dialog with the script and returns its result.
inline INT_PTR RunMainDialog(std::vector<Driver::Step> steps) {
    Driver driver(std::move(steps));
    CMainDlg dlg;
    const INT_PTR result = dlg.DoModal(GetActiveWindow(), 0);
    EXPECT_TRUE(driver.Finished()) << "the script did not run to its end";
    return result;
}

// True when the client area's top-left width x height shows only the dialog's face colour (sampled).
inline bool Bare(HWND dlg, int width, int height) {
    HDC dc = GetDC(dlg);
    const COLORREF face = GetPixel(dc, 0, 0);
    int other = 0;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 9)
            other += GetPixel(dc, x, y) != face;
    ReleaseDC(dlg, dc);
    return other == 0;
}

// Without a picture to show: the message box, then the demo dialog with only its buttons, and the main
// dialog as before.
inline void ExpectMessageBoxThenEmptyDemo(const std::filesystem::path& dir) {
    testing_support::InDirectory here(dir);
    HWND main = nullptr, box = nullptr, demo = nullptr;
    const INT_PTR result = RunMainDialog({
        [&] { return (main = ActiveDialog(L"Ondavel")) != nullptr; },
        [&] { return PostMessageW(main, WM_COMMAND, ID_ANOTHER_DEMO, 0) != 0; },
        [&] { return (box = ActiveDialog(L"")) != nullptr; },
        [&] {
            // The text and one OK button, in any order; Windows does not say which other (empty)
            // statics a message box has, and Wine's keeps one for an icon.
            std::vector<std::wstring> texts;
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (!(ClassOf(c) == L"Static" && testing_support::WindowText(c).empty()))
                    texts.push_back(ClassOf(c) + L":" + testing_support::WindowText(c));
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(texts,
                      (std::vector<std::wstring>{
                          L"Button:OK",
                          L"Static:Failed to find image file: JellyFish.jpg in the executable's path."}));
            return true;
        },
        [&] { return PostMessageW(box, WM_COMMAND, IDOK, 0) != 0; },
        [&] { return (demo = ActiveDialog(L"Dialog")) != nullptr; },
        [&] {
            // No effect: nothing but the dialog's face above the buttons, and no timer to change it.
            EXPECT_TRUE(Bare(demo, 700, 200));
            return true;
        },
        [&] { return PostMessageW(demo, WM_COMMAND, IDOK, 0) != 0; },
        [&] { return ActiveDialog(L"Ondavel") == main; },
        [&] {
            EXPECT_FALSE(Bare(main, 468, 64)) << "the main dialog's banner is still there";
            return PostMessageW(main, WM_COMMAND, IDOK, 0) != 0;
        },
    });
    EXPECT_EQ(result, IDOK);
}

} // namespace dialog_script
