// Window timers against the fake clock: cadence, at most one pending, no pile-up, ending with the window.
#include "window_test_support.h"

using namespace wmtest;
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
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT{WM_TIMER});
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "peeking left it pending";
    EXPECT_EQ(m.wParam, WPARAM{1});
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "25 periods passed, one message";
    AdvanceFakeClock(39);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    AdvanceFakeClock(1);
    EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "due a period after it was served";
}

TEST_F(Timers, ASlowStepDelaysTheNextWithoutCatchingUp) {
    HWND h = Keep(TopLevel());
    const Millis start = Now();
    SetTimer(h, 1, 40, nullptr);
    int n = 0;
    const std::vector<Served> served = RunTimers(start + 400, [&](UINT_PTR) {
        if (++n == 2)
            AdvanceFakeClock(130); // the second step takes 130 ms
    });
    std::vector<Millis> at;
    for (const Served& s : served)
        at.push_back(s.at - start);
    EXPECT_EQ(at, (std::vector<Millis>{40, 80, 210, 250, 290, 330, 370}));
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

    EXPECT_TRUE(KillTimer(h, 7));
    EXPECT_FALSE(KillTimer(h, 7));

    HWND other = TopLevel();
    SetTimer(other, 1, 40, nullptr);
    DestroyWindow(other);
    AdvanceFakeClock(100);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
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
