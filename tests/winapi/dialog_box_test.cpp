// Modal dialog boxes at the edges of their run: an owner handle that is no window, a dialog ended
// while it initialises, and a procedure that handles the dialog's last message itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/dialog_templates.h"
#include "support/window_class.h"
#include "support/wine.h"
#include <windows.h>

using namespace testing_support;

namespace {

const int kProbeId = 30;

// The messages that tell of a change of activation or focus, by whichever window got them.
struct Change {
    HWND hwnd;
    UINT message;
};
std::vector<Change> g_changes;

LRESULT CALLBACK NotesFocusChanges(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ACTIVATE || msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
        g_changes.push_back({hwnd, msg});
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A dialog whose first tab stop notes the focus it is given.
std::vector<std::uint8_t> ProbeTemplate() {
    [[maybe_unused]] static const bool registered = RegisterTestClass(L"FocusProbe", NotesFocusChanges);
    DialogLayout layout;
    layout.items = {{WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 7, 50, 14, kProbeId, 0, L"", L"FocusProbe"}};
    return BuildTemplateEx(layout);
}

INT_PTR RunDialog(const std::vector<std::uint8_t>& bytes, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                   owner, proc, 0);
}

bool g_procCalled = false;
INT_PTR CALLBACK EndsAtOnce(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    g_procCalled = true;
    if (msg == WM_ACTIVATE)
        g_changes.push_back({hDlg, msg});
    if (msg != WM_INITDIALOG)
        return FALSE;
    EndDialog(hDlg, 5);
    return TRUE; // asks for the focus on the first tab stop: it must not be given
}

HWND OwnerWindow() {
    [[maybe_unused]] static const bool registered = RegisterTestClass(L"NotedOwner", NotesFocusChanges);
    return CreateWindowExW(0, L"NotedOwner", L"owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
}

TEST(ModalDialog, AnOwnerThatIsNoWindowFailsWithZeroBeforeTheDialogIsMade) {
    HWND gone = OwnerWindow();
    DestroyWindow(gone);
    g_procCalled = false;
    const INT_PTR wineAnswer = -1; // Wine answers as for any other failure, not as documented
    EXPECT_EQ(RunDialog(ProbeTemplate(), gone, EndsAtOnce), RunningOnWine() ? wineAnswer : 0);
    EXPECT_FALSE(g_procCalled);
}

TEST(ModalDialog, EndedWhileItInitialisesItNeitherActivatesNorTakesTheFocus) {
    if (RunningOnWine())
        GTEST_SKIP() << "Wine gives the first tab stop the focus all the same, which activates the dialog";
    HWND owner = OwnerWindow();
    SetActiveWindow(owner);
    SetFocus(owner);
    ASSERT_EQ(GetActiveWindow(), owner);
    g_changes.clear();
    EXPECT_EQ(RunDialog(ProbeTemplate(), owner, EndsAtOnce), 5);
    for (const Change& c : g_changes)
        EXPECT_TRUE(c.hwnd == owner && c.message == WM_KILLFOCUS) // disabling the owner takes its focus
            << "message " << c.message
            << (c.hwnd == owner ? " to the owner" : " to the dialog or its control");
    DestroyWindow(owner);
}

// The procedure's answer to WM_NCDESTROY is its own affair: the dialog's font goes with the dialog.
BOOL g_ncDestroyAnswer = FALSE;
HFONT g_templateFont = nullptr;
INT_PTR CALLBACK AnswersNcDestroy(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_NCDESTROY)
        return g_ncDestroyAnswer;
    if (msg != WM_INITDIALOG)
        return FALSE;
    g_templateFont = reinterpret_cast<HFONT>(SendMessageW(hDlg, WM_GETFONT, 0, 0));
    EndDialog(hDlg, 1);
    return TRUE;
}

TEST(ModalDialog, TheTemplateFontGoesWithTheDialogWhateverTheProcedureAnswersItsLastMessage) {
    for (const BOOL answer : {FALSE, TRUE}) {
        SCOPED_TRACE(answer ? "handled" : "left to the dialog");
        g_ncDestroyAnswer = answer;
        g_templateFont = nullptr;
        EXPECT_EQ(RunDialog(ProbeTemplate(), nullptr, AnswersNcDestroy), 1);
        ASSERT_NE(g_templateFont, nullptr);
        const bool wineLeavesIt = answer && RunningOnWine(); // Wine's dialog leaks its font then
        EXPECT_EQ(DeleteObject(g_templateFont) != FALSE, wineLeavesIt) << "already deleted with the dialog";
    }
}

} // namespace
