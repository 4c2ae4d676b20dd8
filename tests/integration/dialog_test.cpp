// Dialogs from templates: sizes in dialog units, the modal loop, the dialog keyboard, close requests,
// ownership, and refusal of templates that are missing or malformed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/dialog_harness.h"
#include "dialog_test_ids.h"
#include "support/dialog_templates.h"
#include "support/waiting_messages.h"
#include "support/window_text.h"
#include <windows.h>
#include "dialogs/Internal.h"
#include "windows/Internal.h"
#include "windows/WindowTable.h"
#include "testing/InputInjection.h"

using namespace testing_support;

namespace {

// Runs modal dialogs from resources and from bytes in memory, then checks their result, the
// commands sent and what was seen meanwhile. A run blocks until its dialog ends, so a test hands
// over a Script whose hooks and steps act from inside. These record into the test's local
// variables, which are checked after the run, when the dialog window is gone. Some tests use a
// plain window as owner to see how it is disabled and given back, or look in the message queue for
// a quit request left behind.
INT_PTR RunResource(int id, Script& script, HWND owner = nullptr) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, ScriptProc,
                           reinterpret_cast<LPARAM>(&script));
}

// The bytes are used in place through a cast, so the vector must live until the dialog ends; a
// temporary passed as the argument does.
INT_PTR RunMemory(const std::vector<std::uint8_t>& bytes, Script& script, HWND owner = nullptr) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                   reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner, ScriptProc,
                                   reinterpret_cast<LPARAM>(&script));
}

RECT ChildRect(HWND hDlg, int id) {
    RECT rc{};
    GetWindowRect(GetDlgItem(hDlg, id), &rc);
    // Turns screen coordinates into the dialog's client coordinates, taking the rectangle as two
    // points.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

bool HasDefaultStyle(HWND hDlg, int id) {
    // The button type is a number in the low bits, not a flag. Testing the bit of
    // BS_DEFPUSHBUTTON, which is 1, would also match BS_AUTOCHECKBOX, which is 3.
    return (GetWindowLongPtrW(GetDlgItem(hDlg, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

TEST(Dialog, PixelSizesFromDialogUnitsOfTheTemplateFont) {
    Script script;
    // Four horizontal and eight vertical dialog units make one base unit, so mapping this
    // rectangle returns the base units themselves.
    RECT client{}, ok{}, third{}, unit{0, 0, 4, 8};
    std::wstring caption;
    bool dialogClass = false;
    LRESULT defId = 0;
    int focus = 0;
    script.onInit = [&](HWND hDlg) {
        GetClientRect(hDlg, &client);
        ok = ChildRect(hDlg, IDOK);
        third = ChildRect(hDlg, IDC_TEST_THIRD);
        MapDialogRect(hDlg, &unit);
        caption = WindowText(hDlg);
        const win32::detail::Window* w = win32::detail::FindWnd(hDlg);
        dialogClass = w && w->cls == win32::detail::FindClass(L"#32770");
        defId = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
    };
    script.steps = {[&](HWND hDlg) {
        // Read in a step and not in onInit, because the first tab stop gets the focus only after
        // WM_INITDIALOG has returned.
        focus = GetDlgCtrlID(GetFocus());
        EXPECT_TRUE(IsWindowVisible(hDlg)); // shown although the template has no WS_VISIBLE
        EndDialog(hDlg, 77);
    }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 77);
    // The base units are the template font's (checked per face by the text tests); every rectangle is its
    // dialog units scaled by them, rounded to the nearest pixel.
    HFONT templateFont =
        CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    const win32::detail::BaseUnits units = win32::detail::BaseUnitsOf(templateFont);
    DeleteObject(templateFont);
    EXPECT_EQ(unit.right, units.cx);
    EXPECT_EQ(unit.bottom, units.cy);
    // MulDiv rounds to the nearest whole number: with base units of 6 by 13, x(50) is 75 and y(95)
    // is 154.375, so 154.
    const auto x = [&](int dlu) { return MulDiv(dlu, units.cx, 4); };
    const auto y = [&](int dlu) { return MulDiv(dlu, units.cy, 8); };
    EXPECT_EQ(client.right, x(317));
    EXPECT_EQ(client.bottom, y(95));
    EXPECT_EQ(ok.left, x(200));
    EXPECT_EQ(ok.top, y(74));
    // With 6 pixels to 4 units a width of 1 is 1.5 pixels and rounds to 2, while edges at 1 and 2
    // units round to 2 and 3, only 1 apart.
    EXPECT_EQ(ok.right - ok.left, x(50)); // sizes scale on their own, not as the difference of two edges
    EXPECT_EQ(ok.bottom - ok.top, y(14));
    EXPECT_EQ(third.left, x(117));
    EXPECT_EQ(third.right - third.left, x(74));
    EXPECT_EQ(caption, L"Three buttons");
    EXPECT_TRUE(dialogClass) << "a window of the dialog class, #32770";
    // The low word is the id of the default button; the high word says that there is one.
    EXPECT_EQ(defId, MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(focus, IDOK); // the first tab stop
}

TEST(Dialog, KeyboardPressesTheRightButton) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        INT_PTR result;
    };
    // The order is OK, Cancel, third button, starting on OK. Right, Right, Left therefore goes
    // Cancel, third, Cancel, and Up from OK wraps round to the third.
    const Case cases[] = {
        {"Enter presses the default button", {VK_RETURN}, IDOK},
        {"Esc cancels", {VK_ESCAPE}, IDCANCEL},
        {"Space presses the focused button", {VK_SPACE}, IDOK},
        {"Tab moves to the second button", {VK_TAB, VK_SPACE}, IDCANCEL},
        {"Tab follows template order", {VK_TAB, VK_TAB, VK_SPACE}, IDC_TEST_THIRD},
        {"Tab wraps", {VK_TAB, VK_TAB, VK_TAB, VK_SPACE}, IDOK},
        {"Enter presses a focused push button", {VK_TAB, VK_RETURN}, IDCANCEL},
        {"arrows move among the buttons", {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_SPACE}, IDCANCEL},
        {"arrows wrap", {VK_UP, VK_SPACE}, IDC_TEST_THIRD},
    };
    for (const Case& c : cases) {
        Script script;
        // One key per step. The key is captured by value because the steps run after this loop has
        // finished.
        for (UINT vk : c.keys)
            script.steps.push_back([vk](HWND) { PressKey(vk); });
        EXPECT_EQ(RunResource(IDD_TEST_THREE, script), c.result) << c.name;
        // Exactly one command per run: moving the focus must not press a button, and a press must
        // not be reported twice.
        EXPECT_EQ(script.commands.size(), 1u) << c.name;
    }
}

TEST(Dialog, KeyboardAndMouseFromTheSystem) {
    auto key = [](HWND hDlg, int vk) {
        win32::test::InjectKey(hDlg, vk, true);
        win32::test::InjectKey(hDlg, vk, false);
    };
    Script back;
    back.steps = {[&](HWND hDlg) {
        // Shift is held over the whole Tab stroke so that it moves backwards, and let go before
        // Space.
        win32::test::InjectKey(hDlg, VK_SHIFT, true);
        key(hDlg, VK_TAB); // from OK back round to the last tab stop
        win32::test::InjectKey(hDlg, VK_SHIFT, false);
        key(hDlg, VK_SPACE);
    }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, back), IDC_TEST_THIRD);

    Script click;
    click.steps = {[](HWND hDlg) {
        // The rectangle is in the dialog's client coordinates; its midpoint lies well inside the
        // button, away from the edges.
        const RECT cancel = ChildRect(hDlg, IDCANCEL);
        const int x = (cancel.left + cancel.right) / 2, y = (cancel.top + cancel.bottom) / 2;
        win32::test::InjectMouseMove(hDlg, x, y);
        win32::test::InjectMouseButton(hDlg, WM_LBUTTONDOWN, x, y);
        win32::test::InjectMouseButton(hDlg, WM_LBUTTONUP, x, y);
    }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, click), IDCANCEL);
    EXPECT_EQ(click.commands.size(), 1u);
}

TEST(Dialog, CloseRequestsBecomeCancel) {
    struct Case {
        const char* name;
        std::function<void(HWND)> request;
    };
    const Case cases[] = {
        {"WM_CLOSE", [](HWND hDlg) { PostMessageW(hDlg, WM_CLOSE, 0, 0); }},
        {"the close box", [](HWND hDlg) { PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND) { PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F4, (KF_ALTDOWN << 16) | 1); }},
        {"Alt+F4 from the keyboard",
         [](HWND hDlg) {
             // F4 goes down and up while Alt is held; without Alt it would be an ordinary key.
             win32::test::InjectKey(hDlg, VK_MENU, true);
             win32::test::InjectKey(hDlg, VK_F4, true);
             win32::test::InjectKey(hDlg, VK_F4, false);
             win32::test::InjectKey(hDlg, VK_MENU, false);
         }},
        {"the system's close request", [](HWND hDlg) { win32::test::InjectCloseRequest(hDlg); }},
    };
    for (const Case& c : cases) {
        Script script;
        HWND cancel = nullptr;
        // The handle is noted while the dialog exists, since the comparison is made after the run.
        script.onInit = [&](HWND hDlg) { cancel = GetDlgItem(hDlg, IDCANCEL); };
        script.steps = {c.request};
        EXPECT_EQ(RunResource(IDD_TEST_THREE, script), IDCANCEL) << c.name;
        // Fatal on a mismatch, because the first sender is read next and an empty list has none.
        ASSERT_EQ(script.commands, std::vector<int>{IDCANCEL}) << c.name;
        EXPECT_EQ(script.senders[0], cancel) << c.name; // as if the Cancel button had been clicked
    }
}

TEST(Dialog, ADisabledCancelButtonRefusesCloseAndEsc) {
    Script script;
    script.onInit = [](HWND hDlg) { EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE); };
    // The first two requests must be refused because they stand for a click on Cancel, which is
    // disabled. Enter then ends the run through OK, and the single command shows that neither
    // refused request got through.
    script.steps = {[](HWND hDlg) { PostMessageW(hDlg, WM_CLOSE, 0, 0); }, [](HWND) { PressKey(VK_ESCAPE); },
                    [](HWND) { PressKey(VK_RETURN); }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), IDOK);
    EXPECT_EQ(script.commands, std::vector<int>{IDOK});
}

TEST(Dialog, OwnerIsDisabledForTheRunAndBackBeforeTheDialogGoes) {
    PlainWindow owner;
    Script script;
    bool disabledDuringRun = false, ownedByIt = false, enabledBeforeDestroy = false;
    // Looked at while the dialog is being destroyed. If the owner were still disabled at that
    // moment, Windows could not activate it and would turn to another window.
    script.onDestroy = [&](HWND) { enabledBeforeDestroy = IsWindowEnabled(owner.hwnd) != FALSE; };
    script.steps = {[&](HWND hDlg) {
        disabledDuringRun = !IsWindowEnabled(owner.hwnd);
        ownedByIt = GetWindow(hDlg, GW_OWNER) == owner.hwnd;
        PressKey(VK_RETURN);
    }};
    EXPECT_EQ(RunResource(IDD_TEST_OWNED, script, owner.hwnd), IDOK);
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(ownedByIt);
    EXPECT_TRUE(enabledBeforeDestroy);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));

    // An owner that was already disabled stays so.
    EnableWindow(owner.hwnd, FALSE);
    Script again;
    again.steps = {[](HWND) { PressKey(VK_ESCAPE); }};
    EXPECT_EQ(RunResource(IDD_TEST_OWNED, again, owner.hwnd), IDCANCEL);
    // The run must put back the state it found; enabling the owner regardless would pass the first
    // half of the test and fail here.
    EXPECT_FALSE(IsWindowEnabled(owner.hwnd));
}

TEST(Dialog, AnotherWindowsTimerFiresInsideTheModalLoop) {
    PlainWindow other;
    HWND dialog = nullptr;
    // The third tick ends the dialog from another window's handler. Ticks are delivered by the
    // dialog's own loop, so the handle has been set by onInit before it is used here.
    other.onTimer = [&](int count) {
        if (count == 3)
            EndDialog(dialog, 42);
    };
    SetTimer(other.hwnd, 1, 10, nullptr);
    Script script;
    script.onInit = [&](HWND hDlg) { dialog = hDlg; };
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 42);
    // Once the loop has ended nothing dispatches further ticks, so the count stays where it ended
    // the run.
    EXPECT_EQ(other.timers, 3);
}

TEST(Dialog, MissingOrMalformedTemplatesFail) {
    PlainWindow owner;
    Script script;
    bool initialised = false;
    script.onInit = [&](HWND) { initialised = true; };
    // Cleared first so that an error left from an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(RunResource(IDD_TEST_MISSING, script, owner.hwnd), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));

    auto badVersion = BuildTemplateEx(ThreeButtons());
    // Gives the template a version other than 1, which the parser refuses before any window is
    // made.
    badVersion[0] = 2;
    EXPECT_EQ(RunMemory(badVersion, script, owner.hwnd), -1);

    // This template is well formed; it fails later, when the control's class cannot be found, by
    // which time part of the dialog may exist.
    DialogLayout unknownClass = ThreeButtons();
    unknownClass.items.push_back({WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, 5, 0, L"", L"NoSuchClass"});
    EXPECT_EQ(RunMemory(BuildTemplateEx(unknownClass), script, owner.hwnd), -1);

    // Checked after three failed runs with the same owner: none may leave it disabled.
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    // Controls are created before WM_INITDIALOG is sent, so even the unknown class must fail
    // without the procedure being told to initialise.
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(script.commands.empty());
}

// The code of the WM_QUIT waiting in the queue, if one is.
std::optional<WPARAM> WaitingQuitCode() {
    for (const MSG& msg : testing_support::TakeWaiting())
        if (msg.message == WM_QUIT)
            return msg.wParam;
    // An empty result keeps "no quit waiting" apart from a quit with code 0.
    return std::nullopt;
}

TEST(Dialog, QuitEndsTheLoopAndIsPostedAgain) {
    Script script;
    script.steps = {[](HWND) { PostQuitMessage(7); }};
    // A modal loop that takes WM_QUIT must hand it on, or the program's outer loop would not learn
    // of it. The dialog returns 0, and the code 7 travels with the message posted again.
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 0);
    EXPECT_EQ(WaitingQuitCode(), std::optional<WPARAM>{7});
}

// The desktop minimises the owner while the loop waits for input: the dialog, told that it hides with
// it, destroys itself and asks to quit, all inside that one wait.
HWND g_destroyedDialog = nullptr;
// Start-up posts WM_APP, so the owner is minimised once the loop is running and not during
// creation. The dialog then hears that its owner is hiding, and it posts the quit and destroys
// itself without calling EndDialog.
INT_PTR CALLBACK DestroysItselfWithItsOwner(HWND hDlg, UINT msg, WPARAM, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        g_destroyedDialog = hDlg;
        // Ends the run with a value other than the expected 0 if the loop would otherwise wait for
        // ever.
        SetTimer(hDlg, kWatchdogTimer, 5000, nullptr);
        PostMessageW(hDlg, WM_APP, 0, 0);
        return TRUE;
    case WM_APP:
        win32::test::InjectMinimized(GetWindow(hDlg, GW_OWNER));
        return TRUE;
    case WM_SHOWWINDOW:
        // Other show messages, such as the one for the dialog's first appearance, carry a
        // different lParam and get the default handling.
        if (lParam != SW_PARENTCLOSING)
            return FALSE;
        // The timer is set on the owner since it must outlive the dialog, and the owner has to be
        // looked up before the dialog is destroyed.
        SetTimer(GetWindow(hDlg, GW_OWNER), 1, 50, nullptr); // not due yet: the wait goes on past this
        PostQuitMessage(3);
        DestroyWindow(hDlg);
        return TRUE;
    case WM_TIMER:
        EndDialog(hDlg, kWatchdogResult);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(Dialog, DestroyedWhileTheLoopWaitsItEndsTheLoopAndTheQuitIsPostedAgain) {
    PlainWindow owner;
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_OWNED), owner.hwnd,
                              DestroysItselfWithItsOwner, 0),
              0);
    EXPECT_FALSE(IsWindow(g_destroyedDialog));
    // The owner must be enabled again although EndDialog was not called.
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    EXPECT_EQ(WaitingQuitCode(), std::optional<WPARAM>{3});
}

TEST(Dialog, EndDialogWhileInitialisingNeverShowsIt) {
    Script script;
    // Starts as true, so the final check also fails if the hook did not run.
    bool visibleAtInit = true;
    script.onInit = [&](HWND hDlg) {
        visibleAtInit = IsWindowVisible(hDlg);
        EndDialog(hDlg, 5);
    };
    // Ending the dialog during WM_INITDIALOG must skip the loop, so this step fails the test if it
    // is reached.
    script.steps = {[](HWND) { ADD_FAILURE() << "the loop ran"; }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 5);
    EXPECT_FALSE(visibleAtInit);
}

TEST(Dialog, TheTemplateFontGoesWithTheDialogAndAFontSetLaterStaysTheCallers) {
    HFONT mine = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
    HFONT fromTemplate = nullptr;
    Script script;
    script.onInit = [&](HWND hDlg) {
        fromTemplate = reinterpret_cast<HFONT>(SendMessageW(hDlg, WM_GETFONT, 0, 0));
        // Replaces the font the dialog made with the test's own. At destruction the dialog has to
        // delete the one it created, not the one currently set.
        SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(mine), FALSE);
        EndDialog(hDlg, 1);
    };
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 1);
    ASSERT_NE(fromTemplate, nullptr);
    // The return value serves as the probe: deleting a handle that no longer exists reports
    // failure.
    EXPECT_FALSE(DeleteObject(fromTemplate)); // already deleted with the dialog
    EXPECT_TRUE(DeleteObject(mine));          // left alone: it was never the dialog's to delete
}

TEST(Dialog, ResultsOfTheDialogProcedure) {
    // Handled messages answer with DWLP_MSGRESULT; WM_INITDIALOG answers with the procedure's value,
    // and FALSE there means the procedure placed the focus itself.
    Script script;
    // FALSE tells the dialog not to set the focus on the first tab stop, as the handle compared at
    // the end shows.
    script.initResult = FALSE;
    LRESULT answer = 0;
    HWND focus = nullptr, dialog = nullptr;
    script.steps = {[&](HWND hDlg) {
        focus = GetFocus();
        dialog = hDlg;
        // The procedure's own return value says only whether it handled the message; the sender
        // gets the value stored here.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 1234);
        answer = SendMessageW(hDlg, kStepMessage, 0, 0); // the script procedure handles it
        EndDialog(hDlg, 1);
    }};
    EXPECT_EQ(RunResource(IDD_TEST_THREE, script), 1);
    EXPECT_EQ(answer, 1234);
    EXPECT_EQ(focus, dialog); // no control was given the focus: activation left it on the dialog
}

TEST(Dialog, DefaultLookFollowsTheFocusAndFocusComesBack) {
    // A focusable control that is not a push button, to see the template's default come back.
    [[maybe_unused]] static const bool registered = RegisterTestClass(L"DialogTestField", DefWindowProcW);
    DialogLayout layout = ThreeButtons();
    layout.items.push_back(
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 7, 100, 12, 200, 0, L"", L"DialogTestField"});
    Script script;
    bool okFirst = false, cancelAfterTab = false, okLost = false, backOnOk = false, restored = false;
    script.steps = {
        [&](HWND hDlg) {
            // Both buttons are checked because the look must move, not spread: at most one of them
            // may have the default style.
            okFirst = HasDefaultStyle(hDlg, IDOK) && !HasDefaultStyle(hDlg, IDCANCEL);
            PressKey(VK_TAB);
        },
        [&](HWND hDlg) {
            cancelAfterTab = HasDefaultStyle(hDlg, IDCANCEL);
            okLost = !HasDefaultStyle(hDlg, IDOK);
            // Only the look has moved to Cancel. The default id stays OK, which is what lets the
            // look return to it later.
            EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
            SetFocus(hDlg); // the dialog itself: the focus goes back to Cancel
            // SetFocus takes effect before it returns, so the restored focus can be read in the
            // same step.
            restored = GetDlgCtrlID(GetFocus()) == IDCANCEL;
            PressKey(VK_TAB);
            PressKey(VK_TAB); // past the third button onto the field
        },
        [&](HWND hDlg) {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 200);
            // With the focus on something other than a push button, OK gets the look back and both
            // other buttons lose it.
            backOnOk = HasDefaultStyle(hDlg, IDOK) && !HasDefaultStyle(hDlg, IDCANCEL) &&
                       !HasDefaultStyle(hDlg, IDC_TEST_THIRD);
            PressKey(VK_RETURN); // the field is no button: Enter is the dialog's default
        },
    };
    EXPECT_EQ(RunMemory(BuildTemplateEx(layout), script), IDOK);
    EXPECT_TRUE(okFirst);
    EXPECT_TRUE(cancelAfterTab);
    EXPECT_TRUE(okLost);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(backOnOk);
}

} // namespace
