// The tick's time in the cases of tick_cases.h, built for both builds (Google Benchmark has no mingw
// build), so that bench/tick_both_builds.py can run the same cases on each. Each round times every
// case in turn, a batch of ticks each, and the median of the rounds' times is printed per case, in
// milliseconds a tick: "WIDTHxHEIGHT WEATHER MS", and "WIDTHxHEIGHT baseline MS".
// Usage: tick_probe [ROUNDS] [WIDTHxHEIGHT ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tick_cases.h"

namespace {

using tick_cases::Size;
using tick_cases::Weather;

struct Case {
    std::string name;
    std::function<void()> tick;
    std::vector<double> milliseconds; // a tick's mean in each round
};

// Ticks until at least 40 ms have passed (and at least 3 ticks): the mean of one batch. The clock is
// read after runs of ticks that double in length, since reading it costs more than a tick of water at
// rest, and costs more under wine than on Linux.
double TimeBatch(const std::function<void()>& tick) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long ticks = 0;
    Clock::duration spent{};
    for (long run = 1; ticks < 3 || spent < std::chrono::milliseconds(40); run *= 2) {
        for (long k = 0; k < run; ++k)
            tick();
        ticks += run;
        spent = Clock::now() - start;
    }
    return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(ticks);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Size> sizes;
    for (int k = 2; k < argc; ++k) {
        Size size{};
        if (std::sscanf(argv[k], "%dx%d", &size.width, &size.height) == 2)
            sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {{1024, 768}, {1920, 1080}};

    std::vector<std::unique_ptr<tick_cases::Scene>> scenes;
    std::vector<std::unique_ptr<tick_cases::MemoryBaseline>> baselines;
    std::vector<Case> cases;
    for (const Size& size : sizes) {
        const std::string picture = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (tick_cases::MemoryBaseline::Runs()) {
            baselines.push_back(std::make_unique<tick_cases::MemoryBaseline>(size));
            cases.push_back({picture + " baseline", [b = baselines.back().get()] { b->Tick(); }, {}});
        }
        for (Weather weather : {Weather::Program, Weather::Stormy, Weather::AtRest}) {
            scenes.push_back(std::make_unique<tick_cases::Scene>(size, weather));
            cases.push_back(
                {picture + " " + tick_cases::Name(weather), [s = scenes.back().get()] { s->Tick(); }, {}});
        }
    }
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases)
            c.milliseconds.push_back(TimeBatch(c.tick));
    for (Case& c : cases) {
        std::sort(c.milliseconds.begin(), c.milliseconds.end());
        std::printf("%s %.6f\n", c.name.c_str(), c.milliseconds[c.milliseconds.size() / 2]);
    }
    return 0;
}
