// CAppModule's bookkeeping.
#include "wtl/AppModule.h"

#include <atomic>
#include <new>

namespace wtl::detail {
std::atomic<bool> g_failNextModuleAllocation{false}; // set by the tests' hook
} // namespace wtl::detail

DWORD CAppModule::CurrentThreadId() {
    static std::atomic<DWORD> s_next{1};
    thread_local const DWORD t_id = s_next.fetch_add(1);
    return t_id;
}

HRESULT CAppModule::Init(const void*, HINSTANCE hInstance, const void*) {
    Term();
    m_hInst = hInstance;
    m_dwMainThreadID = CurrentThreadId();
    if (wtl::detail::g_failNextModuleAllocation.exchange(false))
        return E_OUTOFMEMORY;
    m_pMsgLoopMap = new (std::nothrow) std::map<DWORD, void*>;
    return m_pMsgLoopMap ? S_OK : E_OUTOFMEMORY;
}

void CAppModule::Term() {
    delete m_pMsgLoopMap;
    m_pMsgLoopMap = nullptr;
}
