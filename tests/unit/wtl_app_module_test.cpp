// The module object's observable bookkeeping.
#include <gtest/gtest.h>

#include <thread>

#include "testing/AllocationFailures.h"
#include "wtl/AppModule.h"

namespace {

TEST(CAppModule, InitRecordsCallingThreadAndCreatesEmptyLoopTable) {
    CAppModule module;
    EXPECT_FALSE(module.HasMessageLoopTable());
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    DWORD otherThread = 0;
    std::thread([&] { otherThread = CAppModule::CurrentThreadId(); }).join();

    EXPECT_EQ(module.Init(nullptr, hInst), S_OK);
    EXPECT_EQ(module.GetMainThreadID(), CAppModule::CurrentThreadId());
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
    wtl::detail::FailNextModuleAllocation();
    EXPECT_EQ(module.Init(nullptr, nullptr), E_OUTOFMEMORY);
    EXPECT_FALSE(module.HasMessageLoopTable());
    EXPECT_EQ(module.GetMainThreadID(), CAppModule::CurrentThreadId());
    EXPECT_EQ(module.Init(nullptr, nullptr), S_OK); // the hook fails one allocation only
}

} // namespace
