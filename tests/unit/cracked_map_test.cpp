// The cracked message map: handled flag per pass, crackers, map ids, mixing with plain entries.
#include <gtest/gtest.h>

#include <vector>

#include "wtl/CrackedMap.h"

namespace {

class CCrackedHost : public CMessageMap {
public:
    std::vector<UINT_PTR> timers;
    std::vector<CPoint> moves;
    std::vector<UINT> flags;
    bool declineTimer7 = false;   // the handler clears the flag for timer 7
    bool nestOnTimer3 = false;    // the handler for timer 3 runs a nested pass
    BOOL handledAfterNested = -1; // the flag as the outer handler sees it after the nested pass
    int plainCalls = 0;

    BEGIN_MSG_MAP_EX(CCrackedHost)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_MOUSEMOVE(OnMouseMove)
    MESSAGE_HANDLER(WM_TIMER, OnPlainTimer) // reached only by a timer the cracker declined
    END_MSG_MAP()

    void OnTimer(UINT_PTR id) {
        timers.push_back(id);
        if (id == 7 && declineTimer7)
            SetMsgHandled(FALSE);
        if (id == 3 && nestOnTimer3) {
            LRESULT lr = 99;
            // A nested message that declines: its FALSE must not leak into this pass.
            declineTimer7 = true;
            ProcessWindowMessage(nullptr, WM_TIMER, 7, 0, lr, 0);
            handledAfterNested = IsMsgHandled();
        }
    }
    void OnMouseMove(UINT nFlags, CPoint pt) {
        flags.push_back(nFlags);
        moves.push_back(pt);
    }
    LRESULT OnPlainTimer(UINT, WPARAM, LPARAM, BOOL&) {
        ++plainCalls;
        return 5;
    }
};

TEST(CrackedMap, TimerAndMouseMoveAreHandledWithResultZero) {
    CCrackedHost host;
    LRESULT lr = 123;
    EXPECT_TRUE(host.ProcessWindowMessage(nullptr, WM_TIMER, 2, 0xDEAD, lr, 0));
    EXPECT_EQ(lr, 0);
    lr = 123;
    EXPECT_TRUE(
        host.ProcessWindowMessage(nullptr, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 70), lr, 0));
    EXPECT_EQ(lr, 0);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].x, -5);
    EXPECT_EQ(host.moves[0].y, 70);
    EXPECT_EQ(host.flags[0], UINT(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(host.timers, std::vector<UINT_PTR>{2});

    lr = 123;
    EXPECT_FALSE(host.ProcessWindowMessage(nullptr, WM_PAINT, 0, 0, lr, 0));
    EXPECT_EQ(lr, 123) << "an unhandled message leaves the result alone";
    EXPECT_FALSE(host.ProcessWindowMessage(nullptr, WM_TIMER, 1, 0, lr, 1)) << "map id 1 has no entries";
    EXPECT_EQ(host.timers.size(), 1u);
}

TEST(CrackedMap, DeclinedMessageGoesOnToLaterEntries) {
    CCrackedHost host;
    host.declineTimer7 = true;
    LRESULT lr = 0;
    EXPECT_TRUE(host.ProcessWindowMessage(nullptr, WM_TIMER, 7, 0, lr, 0));
    EXPECT_EQ(host.plainCalls, 1);
    EXPECT_EQ(lr, 5);
}

TEST(CrackedMap, FlagIsSavedAndRestoredAroundEachPass) {
    CCrackedHost host;
    host.SetMsgHandled(FALSE);
    LRESULT lr = 0;
    host.ProcessWindowMessage(nullptr, WM_TIMER, 1, 0, lr, 0);
    EXPECT_FALSE(host.IsMsgHandled()) << "the pass put the caller's flag back";

    host.nestOnTimer3 = true;
    EXPECT_TRUE(host.ProcessWindowMessage(nullptr, WM_TIMER, 3, 0, lr, 0));
    EXPECT_TRUE(host.handledAfterNested) << "the nested pass restored the outer pass's flag";
    EXPECT_EQ(host.timers, (std::vector<UINT_PTR>{1, 3, 7}));
    EXPECT_EQ(host.plainCalls, 1); // the nested timer 7, declined, reached the plain entry
}

} // namespace
