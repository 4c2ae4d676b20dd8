// rand() is the Windows C library's generator, per thread, whatever the system C library has.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <cstdlib>

namespace {

std::vector<int> Draw(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(rand());
    return v;
}

TEST(Crt, RandIsTheWindowsSequencePerThread) {
    // A fresh thread starts from state 1, whatever this thread has drawn.
    std::vector<int> fresh;
    std::thread([&] { fresh = Draw(5); }).join();
    EXPECT_EQ(fresh, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    srand(1);
    EXPECT_EQ(Draw(3), (std::vector<int>{41, 18467, 6334}));
    srand(12345);
    const std::vector<int> seeded = Draw(3);
    srand(12345);
    EXPECT_EQ(Draw(3), seeded);
    for (int v : Draw(1000)) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 0x7FFF);
    }
}

} // namespace
