// A dialog or one of its push buttons destroyed by a handler that the dialog manager or the button
// called into: while the dialog creates its controls, while the focus moves, while the button is
// pressed, released or painted. Windows lets any handler destroy any window of its thread; whoever
// sent the message finds the window gone and goes no further with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/dialog_templates.h"
#include "support/dialog_harness.h"
#include "support/wine.h"
#include <windows.h>

using namespace testing_support;

namespace {

const int kTrapId = 20, kButtonId = 21;
const WCHAR kTrapClass[] = L"DestroyTrap";

// One message, watched for by one window, destroys the dialog or its button; it goes off once.
enum class Watcher { DialogProcedure, TrapControl, ButtonSubclass };
enum class Victim { Dialog, Button };
struct Trap {
    bool set = false;
    Watcher watcher = Watcher::DialogProcedure;
    UINT message = 0;
    Victim victim = Victim::Dialog;
};
Trap g_trap;
HWND g_dialog = nullptr; // the last dialog whose procedure was called
WNDPROC g_buttonProc = nullptr;

bool Spring(HWND at, Watcher watcher, UINT message) {
    if (!g_trap.set || g_trap.watcher != watcher || g_trap.message != message)
        return false;
    g_trap.set = false;
    HWND dialog = GetAncestor(at, GA_ROOT);
    DestroyWindow(g_trap.victim == Victim::Dialog ? dialog : GetDlgItem(dialog, kButtonId));
    return true;
}

LRESULT CALLBACK TrapControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Spring(hwnd, Watcher::TrapControl, message))
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ButtonSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Spring(hwnd, Watcher::ButtonSubclass, message))
        return 0;
    return CallWindowProcW(g_buttonProc, hwnd, message, wParam, lParam);
}

// Ends the dialog as soon as it is made, should the trap fail to go off while it is made.
INT_PTR CALLBACK CreationProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
    g_dialog = hDlg;
    if (Spring(hDlg, Watcher::DialogProcedure, message))
        return TRUE;
    if (message == WM_INITDIALOG)
        EndDialog(hDlg, 0);
    return FALSE;
}

// The trap control first (the first tab stop), then the push button.
std::vector<std::uint8_t> TrapTemplate() {
    [[maybe_unused]] static const bool registered = RegisterTestClass(kTrapClass, TrapControlProc);
    DialogLayout layout;
    layout.style |= WS_VISIBLE; // shown before the loop first waits, so that the button can paint
    layout.items = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 7, 50, 14, kTrapId, 0, L"", kTrapClass},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 70, 7, 50, 14, kButtonId, 0x0080, L"Press"},
    };
    return BuildTemplateEx(layout);
}

INT_PTR RunDialog(const std::vector<std::uint8_t>& bytes, DLGPROC proc, LPARAM param) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                   nullptr, proc, param);
}

TEST(DestroyedByAHandler, ADialogDestroyedWhileItCreatesItsControlsFailsToRun) {
    struct Case {
        const char* by;
        Watcher watcher;
        UINT message;
    } cases[] = {
        {"its own procedure, given the template's font", Watcher::DialogProcedure, WM_SETFONT},
        {"a control, as it is created", Watcher::TrapControl, WM_CREATE},
        {"a control, given the dialog's font", Watcher::TrapControl, WM_SETFONT},
    };
    const std::vector<std::uint8_t> bytes = TrapTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        g_dialog = nullptr;
        g_trap = {true, c.watcher, c.message, Victim::Dialog};
        EXPECT_EQ(RunDialog(bytes, CreationProc, 0), -1);
        EXPECT_FALSE(g_trap.set) << "the trap never went off";
        EXPECT_NE(g_dialog, nullptr);
        EXPECT_FALSE(IsWindow(g_dialog));
    }
    g_trap = {};
}

TEST(DestroyedByAHandler, ADialogOrItsButtonDestroyedWhileInUseIsLeftAlone) {
    using Step = void (*)(HWND dialog, HWND trap, HWND button);
    const Step press = [](HWND, HWND, HWND button) {
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    };
    const Step focusTrap = [](HWND, HWND trap, HWND) { SetFocus(trap); };
    const Step focusButton = [](HWND, HWND, HWND button) { SetFocus(button); };
    struct Case {
        const char* what;
        Victim victim;
        Watcher watcher;
        UINT message;
        Step prepare, act;
        const char* wineDiffers = nullptr; // why the trap stays set under Wine
    } cases[] = {
        {"the dialog, by a control asked its dialog code as the dialog moves the focus to it", Victim::Dialog,
         Watcher::TrapControl, WM_GETDLGCODE, focusButton,
         [](HWND dialog, HWND trap, HWND) {
             SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(trap), TRUE);
         }},
        {"the button, by the window losing the focus to it as it is pressed", Victim::Button,
         Watcher::TrapControl, WM_KILLFOCUS, focusTrap, press},
        {"the button, by its own subclass given the focus as it is pressed", Victim::Button,
         Watcher::ButtonSubclass, WM_SETFOCUS, focusTrap, press},
        {"the button, by the window losing the capture to it as it is pressed", Victim::Button,
         Watcher::TrapControl, WM_CAPTURECHANGED,
         [](HWND, HWND trap, HWND button) {
             SetFocus(button);
             SetCapture(trap);
         },
         press},
        {"the button, by its own subclass losing the capture as it is released", Victim::Button,
         Watcher::ButtonSubclass, WM_CAPTURECHANGED,
         [](HWND, HWND, HWND button) {
             SetFocus(button);
             SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         },
         [](HWND, HWND, HWND button) { SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); }},
        {"the button, by its own subclass told to erase as it paints", Victim::Button,
         Watcher::ButtonSubclass, WM_ERASEBKGND, focusTrap,
         [](HWND, HWND, HWND button) {
             InvalidateRect(button, nullptr, TRUE);
             UpdateWindow(button);
         }},
        {"the button, by its own subclass asked its text as it paints", Victim::Button,
         Watcher::ButtonSubclass, WM_GETTEXT, focusTrap,
         [](HWND, HWND, HWND button) {
             InvalidateRect(button, nullptr, FALSE);
             UpdateWindow(button);
         },
         "Wine's button reads its text without asking itself: how it finds the text is the system's"},
    };
    const std::vector<std::uint8_t> bytes = TrapTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_trap = {false, c.watcher, c.message, c.victim};
        HWND dialog = nullptr, trap = nullptr, button = nullptr;
        bool buttonLeft = false; // as the dialog ends
        Script script;
        script.endOnCommand = false;
        script.onInit = [&](HWND hDlg) {
            dialog = hDlg;
            trap = GetDlgItem(hDlg, kTrapId);
            button = GetDlgItem(hDlg, kButtonId);
            g_buttonProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonSubclassProc)));
        };
        script.steps = {[&](HWND) { c.prepare(dialog, trap, button); },
                        [&](HWND) {
                            g_trap.set = true;
                            c.act(dialog, trap, button);
                        },
                        [&](HWND) {
                            buttonLeft = IsWindow(button) != FALSE;
                            ReleaseCapture();
                            EndDialog(dialog, 1);
                        }};
        const INT_PTR result = RunDialog(bytes, ScriptProc, reinterpret_cast<LPARAM>(&script));
        const bool springs = !(c.wineDiffers && RunningOnWine());
        EXPECT_EQ(g_trap.set, !springs) << (springs ? "the trap never went off" : c.wineDiffers);
        EXPECT_EQ(buttonLeft, !springs);
        if (c.victim == Victim::Button)
            EXPECT_EQ(result, 1) << "the dialog ran on to its end";
        else
            EXPECT_FALSE(IsWindow(dialog));
    }
    g_trap = {};
}

} // namespace
