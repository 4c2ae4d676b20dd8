// Subclassing an existing window with WaterEffectCtl: routing, detaching at WM_NCDESTROY, nested
// destruction, failed bindings, a dialog under the effect.
#include <gtest/gtest.h>

#include <algorithm>

#include "atl/Dialog.h"
#include "WaterEffectCtl.h"
#include "support/failing_allocation.h"
#include "support/dialog_templates.h"
#include "host_test_support.h"

using hosttest::Message;
using hosttest::RecordingWindow;

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
// 200 by 100 pixels, so client point (10, 10) in the cases below lies inside the window and (5000,
// 5000) far outside it.
constexpr RECT kRect{50, 60, 250, 160};

// WaterEffectCtl as the program uses it, with its final message recorded.
class CProbeCtl : public WaterEffectCtl {
public:
    // One entry for each detach. The tests compare the whole vector, so a second final message
    // fails them as surely as a missing one.
    std::vector<HWND> finalMessages;
    void OnFinalMessage(HWND hWnd) override { finalMessages.push_back(hWnd); }
};

WNDPROC ProcOf(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWL_WNDPROC));
}

// The recording window's log tells whether a message got past the subclass, and its answer, a sum
// of the message's own values, tells whether the result came back unaltered.
TEST(Subclass, PreviousProcedureSeesEveryMessageButTimerAndMouseMove) {
    RecordingWindow window(kPopup, kRect);
    window.answer = [](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& lr) {
        lr = static_cast<LRESULT>(msg + wParam + lParam); // passes through the subclass unchanged
        return true;
    };
    CProbeCtl ctl;
    ASSERT_TRUE(ctl.SubclassWindow(window));
    EXPECT_EQ(ctl.m_hWnd, window.hwnd);
    EXPECT_EQ(ctl.m_pfnSuperWindowProc, &RecordingWindow::Proc);
    EXPECT_EQ(ProcOf(window), ctl.GetWindowProc());

    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool reachesPrevious;
    } cases[] = {
        {WM_TIMER, 1, 0, false},
        {WM_TIMER, 2, 0, false},
        {WM_TIMER, 7, 0, false},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10), false},
        {WM_MOUSEMOVE, 0, MAKELPARAM(5000, 5000), false}, // outside the (empty) rectangle: still taken
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10), true},
        {WM_COMMAND, IDOK, 0, true},
        {WM_KEYDOWN, VK_ESCAPE, 0, true},
        {WM_PAINT, 0, 0, true},
        {WM_APP + 3, 40, 2, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty log, so the comparison below sees only what this one
        // message caused.
        window.log.clear();
        const LRESULT lr = ::SendMessageW(window, c.msg, c.wParam, c.lParam);
        if (c.reachesPrevious) {
            EXPECT_EQ(window.log, (std::vector<Message>{{c.msg, c.wParam}})) << std::hex << c.msg;
            // For WM_APP + 3 with 40 and 2 this is 32771 + 42 = 32813. A taken WM_TIMER 1 must
            // instead give 0, where the previous procedure would have answered 275 + 1 = 276.
            EXPECT_EQ(lr, static_cast<LRESULT>(c.msg + c.wParam + c.lParam)) << std::hex << c.msg;
        } else {
            EXPECT_TRUE(window.log.empty()) << std::hex << c.msg << " " << c.wParam;
            EXPECT_EQ(lr, 0) << std::hex << c.msg;
        }
    }

    // Posted messages take the same way.
    window.log.clear();
    ::PostMessageW(window, WM_TIMER, 9, 0);
    ::PostMessageW(window, WM_APP, 0, 0);
    // The timer message was posted first, so it has been dispatched by the time WM_APP shows up in
    // the log. Finding WM_APP alone therefore means that the timer was taken, not that it is still
    // waiting.
    hosttest::PumpUntil([&] { return !window.log.empty(); }, 2000);
    EXPECT_EQ(window.Messages(), std::vector<UINT>{WM_APP});
}

// The control is declared outside the window's block, so it outlives the window and its state can
// be checked after the detach.
TEST(Subclass, DetachesAtNcDestroyAfterThePreviousProcedureSawIt) {
    CProbeCtl ctl;
    HWND hWnd;
    {
        RecordingWindow window(kPopup, kRect);
        hWnd = window;
        ASSERT_TRUE(ctl.SubclassWindow(window));
        window.answer = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg == WM_NCDESTROY) { // the window beneath sees its last message while we are attached
                EXPECT_EQ(ctl.m_hWnd, hWnd);
            }
            return false;
        };
        ASSERT_TRUE(::DestroyWindow(hWnd));
        EXPECT_EQ(window.Messages().back(), UINT{WM_NCDESTROY});
    }
    EXPECT_EQ(ctl.m_hWnd, nullptr);
    EXPECT_EQ(ctl.finalMessages, std::vector<HWND>{hWnd});
    EXPECT_EQ(ctl.m_pfnSuperWindowProc, &RecordingWindow::Proc) << "detaching keeps the old procedure noted";

    // Detached, it can attach again, to another window.
    RecordingWindow other(kPopup, kRect);
    EXPECT_TRUE(ctl.SubclassWindow(other));
    // The zero result and the empty log show that the second attachment is working, not merely
    // that the call reported success.
    EXPECT_EQ(::SendMessageW(other, WM_TIMER, 1, 0), 0);
    EXPECT_TRUE(other.log.empty());
}

// A subclass that someone put on top of ours after we attached.
thread_local WNDPROC t_beneathTop = nullptr;
// Written by TopProc and read by the test once DestroyWindow returns. A window procedure has no
// parameter for test data, and it runs on the thread that created the window, so a thread-local
// variable is enough.
thread_local WNDPROC t_procAfterNcDestroy = nullptr;
// The message is forwarded first, so when the procedure is read at WM_NCDESTROY, ours has already
// handled that message. The handle can still be queried then, because the window lasts until this
// call returns.
LRESULT CALLBACK TopProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    const LRESULT lr = ::CallWindowProcW(t_beneathTop, hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY)
        t_procAfterNcDestroy = ProcOf(hWnd);
    return lr;
}

// A detach that simply put the saved procedure back would cut TopProc out of the window, and the
// procedure noted after WM_NCDESTROY would then be the recording window's.
TEST(Subclass, SubclassOnTopKeepsItsPlaceAtNcDestroyWhileOursDetaches) {
    RecordingWindow window(kPopup, kRect);
    CProbeCtl ctl;
    ASSERT_TRUE(ctl.SubclassWindow(window));
    // The call returns the procedure it replaces. TopProc forwards to that value, so it must be
    // stored before the next message is sent.
    t_beneathTop = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&TopProc)));
    ASSERT_EQ(t_beneathTop, ctl.GetWindowProc());

    window.log.clear();
    EXPECT_EQ(::SendMessageW(window, WM_TIMER, 2, 0), 0); // through the top procedure, then ours
    EXPECT_TRUE(window.log.empty());

    const HWND hWnd = window;
    // Cleared so that the value checked below can only come from this destruction.
    t_procAfterNcDestroy = nullptr;
    ASSERT_TRUE(::DestroyWindow(hWnd));
    EXPECT_EQ(t_procAfterNcDestroy, &TopProc);
    EXPECT_EQ(ctl.m_hWnd, nullptr);
    EXPECT_EQ(ctl.finalMessages, std::vector<HWND>{hWnd});
}

// A WaterEffectCtl whose own map destroys the window from inside a message it handles.
class CSelfDestroyingCtl : public CProbeCtl {
public:
    HWND attachedAfterDestroy = nullptr;
    // The check expects 0, so starting at 99 makes the test fail if the destroying code never ran.
    std::size_t finalsAfterDestroy = 99;
    // WM_APP stops at OnApp. Other messages go on to the effect's map, so the timers and mouse
    // moves keep their usual handling.
    BEGIN_MSG_MAP(CSelfDestroyingCtl)
    MESSAGE_HANDLER(WM_APP, OnApp)
    CHAIN_MSG_MAP(WaterEffectCtl)
    END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL&) {
        ::DestroyWindow(m_hWnd); // WM_NCDESTROY arrives nested inside WM_APP
        // Both values are taken after DestroyWindow has returned but before this handler does, the
        // span in which the object is still in use further up the stack.
        attachedAfterDestroy = m_hWnd;
        finalsAfterDestroy = finalMessages.size();
        return 77;
    }
};

// WM_APP is destroyed by OnApp, while WM_APP + 1 passes through the subclass and is destroyed by
// the recording window's answer. Both ways fill the same two fields and return 77, so the checks
// are shared.
TEST(Subclass, NcDestroyDuringNestedMessageDetachesWhenTheOuterOneEnds) {
    for (const bool fromOwnMap : {false, true}) {
        SCOPED_TRACE(fromOwnMap ? "destroyed by the object's own handler"
                                : "destroyed by the previous procedure");
        RecordingWindow window(kPopup, kRect);
        CSelfDestroyingCtl ctl;
        ASSERT_TRUE(ctl.SubclassWindow(window));
        const HWND hWnd = window;
        if (!fromOwnMap) {
            window.answer = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& lr) {
                if (msg != WM_APP + 1)
                    return false;
                ::DestroyWindow(h);
                ctl.attachedAfterDestroy = ctl.m_hWnd;
                ctl.finalsAfterDestroy = ctl.finalMessages.size();
                lr = 77;
                return true;
            };
        }
        // The result has to survive the detach: 77 comes back to the sender although the window is
        // gone by then.
        EXPECT_EQ(::SendMessageW(hWnd, fromOwnMap ? WM_APP : WM_APP + 1, 0, 0), 77);
        EXPECT_EQ(ctl.attachedAfterDestroy, hWnd) << "still attached while the outer message runs";
        EXPECT_EQ(ctl.finalsAfterDestroy, 0u);
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_TRUE(window.Saw(WM_NCDESTROY));
        EXPECT_EQ(ctl.m_hWnd, nullptr);
        EXPECT_EQ(ctl.finalMessages, std::vector<HWND>{hWnd});
    }
}

TEST(Subclass, DestroyingACtlTouchesNoWindow) {
    RecordingWindow window(kPopup, kRect);
    window.log.clear();
    ::SetLastError(12345);
    { CProbeCtl neverAttached; }
    // A failing window call would normally replace the error value, so finding 12345 untouched
    // means the destructor made none.
    EXPECT_EQ(::GetLastError(), 12345u) << "no window call failed on a null handle";
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(ProcOf(window), &RecordingWindow::Proc);

    // One that attached and was detached by its window's destruction goes as quietly; messages to
    // windows made afterwards never reach its freed binding.
    {
        RecordingWindow doomed(kPopup, kRect);
        CProbeCtl ctl;
        ASSERT_TRUE(ctl.SubclassWindow(doomed));
        ::DestroyWindow(doomed);
    }
    RecordingWindow later(kPopup, kRect);
    later.log.clear();
    ::SendMessageW(later, WM_TIMER, 1, 0);
    // The new window gets its own timer message. A binding left behind by the destroyed control
    // would have taken it.
    EXPECT_EQ(later.Messages(), std::vector<UINT>{WM_TIMER});
}

TEST(Subclass, RefusedAttachLeavesWindowAsItWas) {
    RecordingWindow window(kPopup, kRect);
    {
        CProbeCtl ctl;
        // Only the next such allocation fails, so this has to stay directly before the attach it
        // is meant for.
        testing_support::FailNextNothrowAllocation();
        ::SetLastError(0);
        EXPECT_FALSE(ctl.SubclassWindow(window));
        EXPECT_EQ(::GetLastError(), DWORD{ERROR_OUTOFMEMORY});
        EXPECT_EQ(ctl.m_hWnd, nullptr);
        EXPECT_EQ(ProcOf(window), &RecordingWindow::Proc);
        window.log.clear();
        ::SendMessageW(window, WM_TIMER, 1, 0);
        EXPECT_EQ(window.Messages(), std::vector<UINT>{WM_TIMER}) << "the window still gets its timers";

        // Tried between the failed attach and the good one, so a refused null handle must also
        // leave the object able to attach.
        EXPECT_FALSE(ctl.SubclassWindow(nullptr));
        EXPECT_TRUE(ctl.SubclassWindow(window)) << "only the one allocation failed";

        // A second object of the same class cannot share the window's procedure with the first.
        CProbeCtl second;
        EXPECT_FALSE(second.SubclassWindow(window));
        EXPECT_FALSE(ctl.SubclassWindow(window)) << "already attached";
        // Neither refusal has disturbed the first binding.
        EXPECT_EQ(ProcOf(window), ctl.GetWindowProc());
        ::DestroyWindow(window); // before the object, as a dialog goes before its members
    }
}

struct CUnboundDialog : public CDialogImpl<CUnboundDialog> {
    enum { IDD = 4242 }; // no such template
    BEGIN_MSG_MAP(CUnboundDialog)
    END_MSG_MAP()
};

// Both calls return -1, so the error value tells them apart: the first stops at the binding,
// before the template matters, and the second gets past it and stops at the template.
TEST(Subclass, DialogThatCannotBeBoundOrLoadedReturnsMinusOne) {
    CUnboundDialog dlg;
    testing_support::FailNextNothrowAllocation();
    ::SetLastError(0);
    EXPECT_EQ(dlg.DoModal(nullptr), -1);
    EXPECT_EQ(::GetLastError(), DWORD{ERROR_OUTOFMEMORY});
    EXPECT_EQ(dlg.DoModal(nullptr), -1) << "bound, but the template is missing";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

} // namespace

// A dialog run by the dialog manager, with a WaterEffectCtl put on it while it initialises, as the
// demo dialog does. The subclass notes the step timers and presses a button after a few of them.
class CClickingCtl : public CProbeCtl {
public:
    int button = IDOK;
    int steps = 0;
    BEGIN_MSG_MAP(CClickingCtl)
    MESSAGE_HANDLER(WM_TIMER, OnTimerSeen)
    CHAIN_MSG_MAP(WaterEffectCtl)
    END_MSG_MAP()
    LRESULT OnTimerSeen(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
        // The timer's id is tested first, so other timers are not counted, and the equality lets
        // the click go out once even if more steps follow. It is posted, not sent, so this handler
        // and the effect finish the step before the dialog starts to close.
        if (wParam == TIMER_STEP && ++steps == 3)
            ::PostMessageW(::GetDlgItem(m_hWnd, button), BM_CLICK, 0, 0);
        bHandled = FALSE; // on to the effect
        return 0;
    }
};

// What one run shares between the test, the dialog procedure and the control. A fresh one for each
// button keeps counts and handles from carrying over.
struct DialogRun {
    CClickingCtl ctl;
    std::vector<UINT> seen; // by the dialog's own procedure
    HWND attachedAtNcDestroy = nullptr;
};
// Set before the dialog is created, because messages such as WM_SETFONT reach the procedure ahead
// of WM_INITDIALOG and its parameter.
thread_local DialogRun* t_run = nullptr;

INT_PTR CALLBACK EffectDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
    DialogRun& run = *t_run;
    run.seen.push_back(uMsg);
    switch (uMsg) {
    case WM_INITDIALOG: {
        // Attached before the effect starts, so the control already has a window to run it on. The
        // image is gone at the end of this block, while the effect goes on stepping in the
        // dialog's message loop.
        EXPECT_TRUE(run.ctl.SubclassWindow(hDlg));
        CImage image;
        hosttest::MakePicture(image, 40, 30);
        run.ctl.StartEffect(image, POINT{0, 0});
        return TRUE;
    }
    case WM_COMMAND:
        ::EndDialog(hDlg, LOWORD(wParam) == IDOK ? 11 : 22);
        return TRUE;
    case WM_NCDESTROY:
        // Stays null if the message never arrives or arrives after the detach, and the test
        // rejects both.
        run.attachedAtNcDestroy = run.ctl.m_hWnd;
        return FALSE;
    default:
        return FALSE;
    }
}

TEST(Subclass, DialogUnderTheEffectStillClosesWithItsOwnResult) {
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        DialogRun run;
        run.ctl.button = button;
        t_run = &run;
        // The template stays alive throughout, since the modal call below returns only when the
        // dialog has ended.
        const std::vector<std::uint8_t> tmpl =
            testing_support::BuildTemplateEx(testing_support::ThreeButtons());
        const INT_PTR result = ::DialogBoxIndirectParamW(
            nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr, EffectDialogProc, 0);
        t_run = nullptr;
        EXPECT_EQ(result, button == IDOK ? 11 : 22);
        // Exactly three, because a posted click is retrieved ahead of timer messages. The click
        // sends WM_COMMAND, which ends the dialog before a fourth step is handled.
        EXPECT_EQ(run.ctl.steps, 3);
        // The control's handler passes each timer on, yet none gets here: the effect's own map
        // takes them before the dialog procedure is reached.
        EXPECT_EQ(std::count(run.seen.begin(), run.seen.end(), UINT{WM_TIMER}), 0);
        EXPECT_EQ(std::count(run.seen.begin(), run.seen.end(), UINT{WM_COMMAND}), 1);
        EXPECT_EQ(run.seen.back(), UINT{WM_NCDESTROY}) << "the dialog sees its last message";
        EXPECT_NE(run.attachedAtNcDestroy, nullptr) << "before the subclass lets go";
        EXPECT_EQ(run.ctl.m_hWnd, nullptr);
        EXPECT_EQ(run.ctl.finalMessages.size(), 1u);
    }
}
