// Message boxes: their text and caption, their buttons and answers, their owner and their size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/dialog_harness.h"
#include "support/window_text.h"
#include "support/wine.h"

using namespace testing_support;

namespace {

// What a running message box looked like, and how it was answered.
struct Seen {
    std::wstring text, caption;
    bool ownerDisabled = false;
    RECT box{}, textRect{};
};

using Steps = std::vector<std::function<void(HWND)>>;

std::function<void(HWND)> Key(UINT vk) {
    return [vk](HWND) { PressKey(vk); };
}

// Shows a message box and acts on it from inside its loop, one step per turn of the loop (so keys a
// step posts reach the focus of their time): each step gets the box.
int RunBox(PlainWindow& driver, HWND owner, const wchar_t* text, const wchar_t* caption, UINT type,
           const Steps& steps, Seen* seen = nullptr) {
    std::size_t next = 0;
    HWND box = nullptr;
    driver.onTimer = [&](int) { EndDialog(box, kWatchdogResult); }; // a box that did not end
    SetTimer(driver.hwnd, 1, 5000, nullptr);
    driver.onApp = [&] {
        box = GetAncestor(GetFocus(), GA_ROOT); // the focus is on one of the box's buttons
        if (seen && next == 0) {
            HWND label = GetDlgItem(box, 0xFFFF);
            seen->text = WindowText(label);
            seen->caption = WindowText(box);
            seen->ownerDisabled = owner && !IsWindowEnabled(owner);
            GetWindowRect(box, &seen->box);
            GetWindowRect(label, &seen->textRect);
        }
        if (next < steps.size())
            steps[next++](box);
        if (next < steps.size()) // a message left behind would start the next box's steps early
            PostMessageW(driver.hwnd, WM_APP, 0, 0);
    };
    PostMessageW(driver.hwnd, WM_APP, 0, 0);
    const int answer = MessageBoxW(owner, text, caption, type); // the next box sets the watchdog anew
    driver.onApp = nullptr;
    driver.onTimer = nullptr;
    return answer;
}

TEST(MessageBoxes, TextCaptionAndOwner) {
    PlainWindow owner(200, 150, 500, 400), driver;
    Seen seen;
    EXPECT_EQ(RunBox(driver, owner.hwnd,
                     L"Failed to find image file: JellyFish.jpg in the executable's path.", L"", MB_OK,
                     {Key(VK_RETURN)}, &seen),
              IDOK);
    EXPECT_EQ(seen.text, L"Failed to find image file: JellyFish.jpg in the executable's path.");
    EXPECT_EQ(seen.caption, L"");
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    // Where the box goes and how its text wraps, MessageBoxW's documentation leaves to the system. Our
    // layer centres the box over its owner and lets a line grow to 5/8 of the screen; Wine centres it
    // on the screen and wraps sooner.
    const POINT centre = RunningOnWine()
                             ? POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}
                             : POINT{200 + 250, 150 + 200};
    EXPECT_NEAR((seen.box.left + seen.box.right) / 2, centre.x, 1);
    EXPECT_NEAR((seen.box.top + seen.box.bottom) / 2, centre.y, 1);
    if (!RunningOnWine()) {
        EXPECT_LT(seen.textRect.bottom - seen.textRect.top, 2 * 13) << "one line at this length";
    }

    // A null caption is "Error"; the text keeps ampersands as written.
    EXPECT_EQ(RunBox(driver, nullptr, L"Fish & chips", nullptr, MB_OK, {Key(VK_RETURN)}, &seen), IDOK);
    EXPECT_EQ(seen.caption, L"Error");
    EXPECT_EQ(seen.text, L"Fish & chips");
}

// The answers are MessageBoxW's documented ones: Esc gives IDCANCEL where there is a Cancel button, and
// IDOK on a box with OK alone; with neither, Esc does nothing. Wine 8 answers IDCANCEL in the last two
// cases (wineAnswer).
TEST(MessageBoxes, AnswersOfEachButtonSet) {
    struct Case {
        const char* name;
        UINT type;
        Steps steps;
        int answer;
        int wineAnswer = 0; // where Wine differs
    };
    const Case cases[] = {
        {"OK: Enter", MB_OK, {Key(VK_RETURN)}, IDOK},
        {"OK: Esc", MB_OK, {Key(VK_ESCAPE)}, IDOK, IDCANCEL},
        {"OK: close box",
         MB_OK,
         {[](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
         IDOK,
         IDCANCEL},
        {"OK/Cancel: Esc", MB_OKCANCEL, {Key(VK_ESCAPE)}, IDCANCEL},
        {"OK/Cancel: Tab, Space", MB_OKCANCEL, {Key(VK_TAB), Key(VK_SPACE)}, IDCANCEL},
        {"Yes/No: Enter", MB_YESNO, {Key(VK_RETURN)}, IDYES},
        {"Yes/No: Esc and close are refused, then No",
         MB_YESNO,
         {Key(VK_ESCAPE), [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }, Key(VK_RIGHT), Key(VK_SPACE)},
         IDNO,
         IDCANCEL},
    };
    PlainWindow driver;
    for (const Case& c : cases)
        EXPECT_EQ(RunBox(driver, nullptr, L"Question?", L"Box", c.type, c.steps),
                  RunningOnWine() && c.wineAnswer ? c.wineAnswer : c.answer)
            << c.name;
}

TEST(MessageBoxes, LongTextWrapsAndTheBoxGrowsWithIt) {
    PlainWindow driver;
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += L"ripples ";
    Seen seen;
    EXPECT_EQ(RunBox(driver, nullptr, text.c_str(), L"Long", MB_OK, {Key(VK_RETURN)}, &seen), IDOK);
    const LONG width = seen.textRect.right - seen.textRect.left;
    const LONG height = seen.textRect.bottom - seen.textRect.top;
    EXPECT_LE(width, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 + 8);
    EXPECT_GE(height, 3 * 13);
    EXPECT_GT(seen.box.bottom - seen.box.top, height);
}

} // namespace
