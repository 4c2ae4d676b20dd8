// Window implementations: a C++ object that receives a window's messages through its message map.
// Offers: CWinTraits and CControlWinTraits, ATL_MSG (the message being processed), CWindowImplRoot
// (binding, current message, destroyed mark), CWindowImplBaseT (the window procedure, SubclassWindow,
// DefWindowProc, GetWindowProc, OnFinalMessage), CWindowImpl.
// Leaves out: creating windows (CWindowImpl::Create, window classes of its own), UnsubclassWindow,
// superclassing, message reflection, CWindowImpl's frame helpers.
// See Binding.h for what stands for the thunk.
#pragma once

#include "atl/Binding.h"
#include "atl/MessageMap.h"
#include "atl/Window.h"

// The styles a window created for the implementation would have; since windows are only subclassed
// here, no window takes them.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0> class CWinTraits {};

typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;

// The message an object is processing, kept while nested messages come and go.
struct ATL_MSG : public MSG {
    ATL_MSG(HWND hWnd, UINT uMsg, WPARAM wParamIn, LPARAM lParamIn)
    noexcept : MSG{hWnd, uMsg, wParamIn, lParamIn, 0, {0, 0}} {}
};

template <class TBase = CWindow> class CWindowImplRoot : public TBase, public CMessageMap {
public:
    enum { WINSTATE_DESTROYED = 0x00000001 };

    atl::detail::CWndBinding m_thunk;
    const ATL_MSG* m_pCurrentMsg = nullptr;
    DWORD m_dwState = 0;

    CWindowImplRoot() = default;
    CWindowImplRoot(const CWindowImplRoot&) = delete;
    CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;
    virtual ~CWindowImplRoot() = default; // the binding is freed by m_thunk; no window is touched

protected:
    // The end of a message for this object: once the window has gone and no outer message of it is
    // still being processed, the object lets go of the window. Nothing may touch the object after
    // OnFinalMessage, which may delete it.
    template <class TImpl> static void FinishMessage(TImpl* pThis, const ATL_MSG* pOldMsg) {
        if ((pThis->m_dwState & WINSTATE_DESTROYED) && pOldMsg == nullptr) {
            HWND hWndThis = pThis->m_hWnd;
            pThis->m_hWnd = nullptr;
            pThis->m_dwState &= ~static_cast<DWORD>(WINSTATE_DESTROYED);
            pThis->m_thunk.Unbind();
            pThis->OnFinalMessage(hWndThis);
        }
    }
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

    virtual WNDPROC GetWindowProc() { return WindowProc; }
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    // Replaces the window's procedure with this object's. FALSE, with nothing changed, when the
    // object is already attached, the binding cannot be allocated, the window already has an object
    // of this class, or the window refuses the new procedure.
    BOOL SubclassWindow(HWND hWnd) {
        if (this->m_hWnd || !::IsWindow(hWnd))
            return FALSE;
        WNDPROC pfnOurs = GetWindowProc();
        const void* key = reinterpret_cast<const void*>(pfnOurs);
        if (atl::detail::CWndBinding::Find(hWnd, key))
            return FALSE;
        if (!this->m_thunk.Init(key, this)) {
            ::SetLastError(ERROR_OUTOFMEMORY);
            return FALSE;
        }
        this->m_thunk.Bind(hWnd);
        this->m_hWnd = hWnd;
        auto pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOurs)));
        if (!pfnOld) {
            this->m_thunk.Unbind();
            this->m_hWnd = nullptr;
            return FALSE;
        }
        m_pfnSuperWindowProc = pfnOld;
        return TRUE;
    }

    // The previous procedure's answer to a message.
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        auto* pThis = static_cast<CWindowImplBaseT*>(
            atl::detail::CWndBinding::Find(hWnd, reinterpret_cast<const void*>(&WindowProc)));
        if (!pThis) // the object has gone: never reach freed memory
            return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);

        // The message counts as being processed until the previous procedure has answered it too,
        // so a WM_NCDESTROY nested anywhere inside it leaves the object attached until it ends.
        ATL_MSG msg(pThis->m_hWnd, uMsg, wParam, lParam);
        const ATL_MSG* pOldMsg = pThis->m_pCurrentMsg;
        pThis->m_pCurrentMsg = &msg;
        LRESULT lRes = 0;
        const BOOL bRet = pThis->ProcessWindowMessage(pThis->m_hWnd, uMsg, wParam, lParam, lRes, 0);
        if (!bRet) {
            if (uMsg != WM_NCDESTROY) {
                lRes = pThis->DefWindowProc(uMsg, wParam, lParam);
            } else {
                // The previous procedure sees the window's last message first. Ours is taken off
                // only if nothing changed the window's procedure meanwhile and it is ours: a
                // subclass put on top of us keeps its place.
                HWND hWndThis = pThis->m_hWnd;
                auto pfnNoted = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWndThis, GWLP_WNDPROC));
                lRes = pThis->DefWindowProc(uMsg, wParam, lParam);
                auto pfnNow = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWndThis, GWLP_WNDPROC));
                if (pThis->m_pfnSuperWindowProc != ::DefWindowProcW && pfnNow == pfnNoted &&
                    pfnNoted == pThis->GetWindowProc())
                    ::SetWindowLongPtrW(hWndThis, GWLP_WNDPROC,
                                        reinterpret_cast<LONG_PTR>(pThis->m_pfnSuperWindowProc));
                pThis->m_dwState |= CWindowImplBaseT::WINSTATE_DESTROYED;
            }
        }
        pThis->m_pCurrentMsg = pOldMsg;
        CWindowImplBaseT::FinishMessage(pThis, pOldMsg);
        return lRes;
    }
};

// A window implementation of T's own, attached to an existing window with SubclassWindow.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {};
