// The module object's observable bookkeeping.
#include <gtest/gtest.h>

#include <thread>

#include "support/failing_allocation.h"
#include "wtl/AppModule.h"

namespace {

// The table of message loops shows only through Init's result; the sanitizer build's leak check sees
// whether Term (and Init over an earlier Init) frees it.
TEST(CAppModule, InitRecordsCallingThreadAndCreatesItsLoopTable) {
    CAppModule module;
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    DWORD otherThread = 0;
    std::thread([&] { otherThread = ::GetCurrentThreadId(); }).join();

    EXPECT_EQ(module.Init(nullptr, hInst), S_OK);
    EXPECT_EQ(module.GetMainThreadID(), ::GetCurrentThreadId());
    EXPECT_NE(module.GetMainThreadID(), otherThread);
    EXPECT_NE(module.GetMainThreadID(), 0u);
    EXPECT_EQ(module.GetModuleInstance(), hInst);
    EXPECT_EQ(module.Init(nullptr, hInst), S_OK) << "a second Init replaces the first";

    module.Term();
    module.Term(); // a second Term is harmless
    EXPECT_EQ(module.Init(nullptr, hInst), S_OK) << "usable again after Term";
}

TEST(CAppModule, FailedTableAllocationIsReportedAndLeavesModuleUsable) {
    CAppModule module;
    testing_support::FailNextNothrowAllocation();
    EXPECT_EQ(module.Init(nullptr, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(module.GetMainThreadID(), ::GetCurrentThreadId());
    EXPECT_EQ(module.Init(nullptr, nullptr), S_OK); // only the one allocation failed
}

} // namespace
