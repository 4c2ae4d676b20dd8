// The module object's observable bookkeeping.
#include <gtest/gtest.h>

#include <thread>

#include "support/failing_allocation.h"
#include "wtl/AppModule.h"

namespace {

TEST(CAppModule, InitRecordsCallingThreadAndCreatesEmptyLoopTable) {
    CAppModule module;
    EXPECT_FALSE(module.HasMessageLoopTable());
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    DWORD otherThread = 0;
    std::thread([&] { otherThread = ::GetCurrentThreadId(); }).join();

    EXPECT_EQ(module.Init(nullptr, hInst), S_OK);
    EXPECT_EQ(module.GetMainThreadID(), ::GetCurrentThreadId());
    EXPECT_NE(module.GetMainThreadID(), otherThread);
    EXPECT_NE(module.GetMainThreadID(), 0u);
    EXPECT_EQ(module.GetModuleInstance(), hInst);
    EXPECT_TRUE(module.HasMessageLoopTable());
    EXPECT_EQ(module.GetMessageLoopCount(), 0u);

    module.Term();
    EXPECT_FALSE(module.HasMessageLoopTable());
    module.Term(); // a second Term is harmless
}

TEST(CAppModule, FailedTableAllocationIsReportedAndLeavesModuleUsable) {
    CAppModule module;
    testing_support::FailNextNothrowAllocation();
    EXPECT_EQ(module.Init(nullptr, nullptr), E_OUTOFMEMORY);
    EXPECT_FALSE(module.HasMessageLoopTable());
    EXPECT_EQ(module.GetMainThreadID(), ::GetCurrentThreadId());
    EXPECT_EQ(module.Init(nullptr, nullptr), S_OK); // only the one allocation failed
}

} // namespace
