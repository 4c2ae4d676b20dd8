// What stands for ATL's executable thunk: a binding that tells a shared static window (or dialog)
// procedure which C++ object a window's messages belong to.
//
// A thunk gives every object a window procedure of its own. Functions cannot be made at run time in
// portable C++, so the procedure here is one static function per window-class template, and each
// thread keeps a table of bindings (window, procedure) -> object that the procedure consults. One
// binding per object, allocated on its first attach and freed with the object; like a thunk's memory
// it can fail to be allocated, and tests can make the next allocation fail.
//
// Consequence of sharing the procedure: a window takes at most one object per procedure, so two
// objects of the same window class cannot subclass one window (the second SubclassWindow fails).
//
// Dialogs being created (DoModal) are bound at their first message: the creating call puts
// its binding on the thread's list of pending creations and the start procedure takes it from there.
#pragma once

#include <windows.h>

namespace atl::detail {

struct BindingNode;

class CWndBinding {
public:
    CWndBinding() = default;
    CWndBinding(const CWndBinding&) = delete;
    CWndBinding& operator=(const CWndBinding&) = delete;
    ~CWndBinding(); // unbinds and frees

    // Allocates the binding if it has none yet and records whose it is; false when allocation fails.
    bool Init(const void* procedure, void* object);

    // Enters (window, procedure) -> object in the thread's table, or removes it. Bind replaces any
    // earlier window of this binding.
    void Bind(HWND hWnd);
    void Unbind();

    // The pending creation: DoModal announces the object, the start procedure claims it.
    void BeginCreate();
    void CancelCreate(); // the creation ended without a message reaching the window

    // The object bound to (hWnd, procedure) on this thread, or null.
    static void* Find(HWND hWnd, const void* procedure);
    // The object of the newest pending creation on this thread for `procedure`, which becomes bound
    // to hWnd; null when none is pending.
    static void* ClaimCreate(HWND hWnd, const void* procedure);

private:
    BindingNode* m_pNode = nullptr;
};

} // namespace atl::detail
