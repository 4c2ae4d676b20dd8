// Window timers against the fake clock: cadence, at most one pending, no pile-up, ending with the window.
#include "window_test_support.h"

using namespace wmtest;
using testing_support::TakeWaiting;
using win32::detail::AdvanceFakeClock;
using win32::detail::Millis;
using win32::detail::Now;

namespace {

using Timers = FakeClockTest;

struct Served {
    UINT_PTR id;
    Millis at;
};

// Runs the loop until a WM_TIMER comes after `until` (fake time), logging each one up to then; `work`
// runs in each handler.
std::vector<Served> RunTimers(Millis until, const std::function<void(UINT_PTR)>& work = {}) {
    std::vector<Served> served;
    Recorder::hook = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER)
            return std::nullopt;
        if (Now() > until)
            return 0;
        served.push_back({w, Now()});
        if (work)
            work(w);
        return 0;
    };
    MSG m;
    while (Now() <= until && GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    Recorder::hook = nullptr;
    return served;
}

TEST_F(Timers, StepAndRainTimersKeepTheirPeriods) {
    HWND h = Keep(TopLevel());
    const Millis start = Now();
    SetTimer(h, 1, 40, nullptr);
    SetTimer(h, 2, 1500, nullptr);
    const std::vector<Served> served = RunTimers(start + 3000);
    std::vector<Millis> steps, rain;
    for (const Served& s : served)
        (s.id == 1 ? steps : rain).push_back(s.at - start);
    ASSERT_EQ(steps.size(), 75u);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], Millis(40 * (i + 1)));
    EXPECT_EQ(rain, (std::vector<Millis>{1500, 3000}));
}

TEST_F(Timers, ADueTimerIsPendingOnceHoweverLongItWaits) {
    HWND h = Keep(TopLevel());
    SetTimer(h, 1, 40, nullptr);
    AdvanceFakeClock(1000);
    const Millis served = Now();
    const std::vector<MSG> waiting = TakeWaiting();
    ASSERT_EQ(waiting.size(), 1u) << "25 periods passed, one message";
    EXPECT_EQ(waiting[0].message, UINT{WM_TIMER});
    EXPECT_EQ(waiting[0].wParam, WPARAM{1});
    EXPECT_EQ(waiting[0].time, DWORD(served));

    // The loop waits for the next, the clock jumping to when it is due: a period after the first was
    // served, and not before.
    MSG m;
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, UINT{WM_TIMER});
    EXPECT_EQ(m.time, DWORD(served + 40));
}

// A step slower than the period: the next, taken late, keeps the pace when it was less than a period
// late, and restarts it from when it was taken when it was later than that, with no steps made up.
TEST_F(Timers, ASlowStepDelaysTheNextWithoutCatchingUp) {
    struct Case {
        Millis slowStep;
        std::vector<Millis> served;
    };
    const Case cases[] = {
        {50, {40, 80, 130, 160, 200, 240, 280, 320, 360, 400}},
        {130, {40, 80, 210, 250, 290, 330, 370}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the second step takes " << c.slowStep << " ms");
        HWND h = TopLevel();
        const Millis start = Now();
        SetTimer(h, 1, 40, nullptr);
        int n = 0;
        const std::vector<Served> served = RunTimers(start + 400, [&](UINT_PTR) {
            if (++n == 2)
                AdvanceFakeClock(c.slowStep);
        });
        std::vector<Millis> at;
        for (const Served& s : served)
            at.push_back(s.at - start);
        EXPECT_EQ(at, c.served);
        DestroyWindow(h);
    }
}

// Two windows' steps set some time apart: from the second wake-up on the thread wakes for both
// together, the one due first served late by the same time at each, neither ever early, and both at
// the period's pace.
TEST_F(Timers, StepsOfTwoWindowsComeToBeServedInOneWakeUp) {
    struct Case {
        Millis gap;
        std::vector<Millis> first, second; // when each is served, from the first SetTimer
    };
    const Case cases[] = {
        {0, {40, 80, 120, 160}, {40, 80, 120, 160}},
        {15, {55, 95, 135, 175}, {55, 95, 135, 175}},   // the first waits for the second
        {25, {40, 80, 120, 160}, {80, 120, 160}},       // the second waits for the first
        {20, {60, 100, 140, 180}, {60, 100, 140, 180}}, // half a period: still together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.gap << " ms apart");
        HWND a = TopLevel(), b = TopLevel();
        const Millis start = Now();
        SetTimer(a, 1, 40, nullptr);
        AdvanceFakeClock(c.gap);
        SetTimer(b, 2, 40, nullptr);
        std::vector<Millis> first, second;
        for (const Served& s : RunTimers(start + 180))
            (s.id == 1 ? first : second).push_back(s.at - start);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

// A period under USER_TIMER_MINIMUM (10 ms) is taken as that minimum, so that no timer is always due.
TEST_F(Timers, APeriodUnderTheMinimumRunsAtTheMinimum) {
    HWND h = Keep(TopLevel());
    const Millis start = Now();
    SetTimer(h, 1, 0, nullptr);
    SetTimer(h, 2, 9, nullptr);
    std::vector<Millis> zero, nine;
    for (const Served& s : RunTimers(start + 35))
        (s.id == 1 ? zero : nine).push_back(s.at - start);
    EXPECT_EQ(zero, (std::vector<Millis>{10, 20, 30}));
    EXPECT_EQ(nine, (std::vector<Millis>{10, 20, 30}));
}

TEST_F(Timers, SettingAnIdAgainRestartsItAndTimersEndWithTheirWindow) {
    HWND h = Keep(TopLevel());
    const Millis start = Now();
    SetTimer(h, 7, 40, nullptr);
    AdvanceFakeClock(30);
    EXPECT_EQ(SetTimer(h, 7, 40, nullptr), UINT_PTR{7});
    const std::vector<Served> served = RunTimers(start + 70);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].at - start, 70);

    DestroyWindow(h);

    HWND other = TopLevel();
    SetTimer(other, 1, 40, nullptr);
    DestroyWindow(other);
    AdvanceFakeClock(100);
    EXPECT_TRUE(TakeWaiting().empty());
    EXPECT_EQ(SetTimer(other, 1, 40, nullptr), UINT_PTR{0});
}

int g_procCalls = 0;
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER && id == 3)
        ++g_procCalls;
}

TEST_F(Timers, ATimerProcedureIsCalledByDispatchInsteadOfTheWindow) {
    HWND h = Keep(TopLevel());
    SetTimer(h, 3, 40, CountingTimerProc);
    AdvanceFakeClock(40);
    Recorder::log.clear();
    Drain();
    EXPECT_EQ(g_procCalls, 1);
    EXPECT_TRUE(Recorder::Only({WM_TIMER}).empty());
}

} // namespace
