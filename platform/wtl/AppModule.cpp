// CAppModule's bookkeeping.
#include "wtl/AppModule.h"

#include <new>

HRESULT CAppModule::Init(const void*, HINSTANCE hInstance, const void*) {
    Term();
    m_hInst = hInstance;
    m_dwMainThreadID = ::GetCurrentThreadId();
    m_pMsgLoopMap = new (std::nothrow) std::map<DWORD, void*>;
    return m_pMsgLoopMap ? S_OK : E_OUTOFMEMORY;
}

void CAppModule::Term() {
    delete m_pMsgLoopMap;
    m_pMsgLoopMap = nullptr;
}
