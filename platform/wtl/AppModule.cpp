// CAppModule's bookkeeping.
#include "wtl/AppModule.h"

#include <atomic>
#include <new>

namespace {
std::atomic<bool> g_failNextAllocation{false};
} // namespace

DWORD CAppModule::CurrentThreadId() {
    static std::atomic<DWORD> s_next{1};
    thread_local const DWORD t_id = s_next.fetch_add(1);
    return t_id;
}

void CAppModule::FailNextAllocation() {
    g_failNextAllocation = true;
}

HRESULT CAppModule::Init(const void*, HINSTANCE hInstance, const void*) {
    Term();
    m_hInst = hInstance;
    m_dwMainThreadID = CurrentThreadId();
    if (g_failNextAllocation.exchange(false))
        return E_OUTOFMEMORY;
    m_pMsgLoopMap = new (std::nothrow) std::map<DWORD, void*>;
    return m_pMsgLoopMap ? S_OK : E_OUTOFMEMORY;
}

void CAppModule::Term() {
    delete m_pMsgLoopMap;
    m_pMsgLoopMap = nullptr;
}
