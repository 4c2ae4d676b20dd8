// Dialog implementations: a C++ object that runs a dialog from a template in the program's resources
// and receives the dialog's messages through its message map.
// Offers: CDialogImplBaseT (the dialog procedure, EndDialog, OnFinalMessage), CDialogImpl<T> with
// T::IDD naming the template and DoModal.
// Leaves out: modeless dialogs (Create), CAxDialogImpl, dialog data exchange.
// The object is bound to its window at the window's first message (see Binding.h).
#pragma once

#include "atl/Module.h"
#include "atl/WindowImpl.h"
#include <windows.h>

template <class TBase = CWindow> class CDialogImplBaseT : public CWindowImplRoot<TBase> {
    // The messages a dialog procedure answers with its return value; for all others the answer is in
    // DWLP_MSGRESULT and the return value only says whether the message was handled.
    static constexpr bool ReturnsAnswer(UINT msg) {
        switch (msg) {
        case WM_INITDIALOG:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_COMPAREITEM:
            return true;
        default: // the WM_CTLCOLOR* family
            return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
        }
    }

public:
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    BOOL EndDialog(int nRetCode) { return ::EndDialog(this->m_hWnd, nRetCode); }

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        auto* pThis = static_cast<CDialogImplBaseT*>(
            atl::detail::CWndBinding::Find(hWnd, reinterpret_cast<const void*>(&DialogProc)));
        if (!pThis) // the object has gone: the dialog manager's default processing
            return FALSE;

        ATL_MSG msg(pThis->m_hWnd, uMsg, wParam, lParam);
        const ATL_MSG* pOldMsg = pThis->m_pCurrentMsg;
        pThis->m_pCurrentMsg = &msg;
        LRESULT lRes = 0;
        BOOL bRet = pThis->ProcessWindowMessage(pThis->m_hWnd, uMsg, wParam, lParam, lRes, 0);
        pThis->m_pCurrentMsg = pOldMsg;

        INT_PTR nResult = bRet;
        if (bRet) {
            // A few messages give their answer as the dialog procedure's own return value; for the
            // rest it goes to DWLP_MSGRESULT and the return value only says "handled".
            if (ReturnsAnswer(uMsg))
                nResult = lRes;
            else if (!(pThis->m_dwState & CDialogImplBaseT::WINSTATE_DESTROYED))
                ::SetWindowLongPtrW(pThis->m_hWnd, DWLP_MSGRESULT, lRes);
        } else if (uMsg == WM_NCDESTROY) {
            pThis->m_dwState |= CDialogImplBaseT::WINSTATE_DESTROYED;
        }
        CDialogImplBaseT::FinishMessage(pThis, pOldMsg);
        return nResult;
    }

    // The procedure DoModal gives the dialog manager: binds the dialog window to the object that is
    // running it, then hands over to DialogProc.
    static INT_PTR CALLBACK StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        const void* key = reinterpret_cast<const void*>(&DialogProc);
        if (!atl::detail::CWndBinding::Find(hWnd, key)) {
            auto* pThis = static_cast<CDialogImplBaseT*>(atl::detail::CWndBinding::ClaimCreate(hWnd, key));
            if (!pThis)
                return FALSE;
            pThis->m_hWnd = hWnd;
            ::SetWindowLongPtrW(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&DialogProc));
        }
        return DialogProc(hWnd, uMsg, wParam, lParam);
    }
};

template <class T, class TBase = CWindow> class CDialogImpl : public CDialogImplBaseT<TBase> {
public:
    // Runs the dialog from template T::IDD of the program's resources and returns what EndDialog was
    // given; -1 when the dialog cannot be run (ERROR_OUTOFMEMORY when the object cannot be bound).
    INT_PTR DoModal(HWND hWndParent = ::GetActiveWindow(), LPARAM dwInitParam = 0) {
        if (this->m_hWnd)
            return -1;
        CDialogImplBaseT<TBase>* pBase = this; // DialogProc gets back exactly this pointer
        if (!this->m_thunk.Init(reinterpret_cast<const void*>(&CDialogImplBaseT<TBase>::DialogProc), pBase)) {
            ::SetLastError(ERROR_OUTOFMEMORY);
            return -1;
        }
        this->m_thunk.BeginCreate();
        INT_PTR nResult =
            ::DialogBoxParamW(CAtlBaseModule::GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), hWndParent,
                              CDialogImplBaseT<TBase>::StartDialogProc, dwInitParam);
        this->m_thunk.CancelCreate(); // still pending only if the dialog never got a message
        return nResult;
    }
};
