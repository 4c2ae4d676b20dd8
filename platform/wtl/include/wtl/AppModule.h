// CAppModule: the program's module object.
// Offers: Init (the object map and library id are ignored; records the module instance and the calling
// thread as the main thread, and creates the thread's empty table of message loops), Term,
// GetModuleInstance, GetResourceInstance, GetMainThreadID.
// Leaves out: CMessageLoop and AddMessageLoop/RemoveMessageLoop (the program's only loops are the
// dialog manager's), settings-change windows, COM registration.
#pragma once

#include <map>

#include <windows.h>

class CAppModule {
public:
    CAppModule() = default;
    CAppModule(const CAppModule&) = delete;
    CAppModule& operator=(const CAppModule&) = delete;
    ~CAppModule() { Term(); }

    // S_OK, or E_OUTOFMEMORY when the table of message loops cannot be allocated; the module is
    // usable either way.
    HRESULT Init(const void* pObjMap, HINSTANCE hInstance, const void* pLibID = nullptr);
    void Term();

    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInst; }
    DWORD GetMainThreadID() const { return m_dwMainThreadID; }

private:
    HINSTANCE m_hInst = nullptr;
    DWORD m_dwMainThreadID = 0;
    std::map<DWORD, void*>* m_pMsgLoopMap = nullptr; // thread id -> its message loop
};
