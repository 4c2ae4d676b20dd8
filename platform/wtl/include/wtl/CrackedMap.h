// Cracked message maps: handlers that take a message's parameters already unpacked.
// Offers: BEGIN_MSG_MAP_EX / END_MSG_MAP (with the map's handled flag, SetMsgHandled and IsMsgHandled),
// MSG_WM_TIMER (void func(UINT_PTR nIDEvent)), MSG_WM_MOUSEMOVE (void func(UINT nFlags, CPoint point)).
// Each cracked entry sets the flag TRUE before calling its handler and reports the message handled,
// with result 0, unless the handler cleared it. The flag is saved before and restored after each pass
// through the map, so a nested message (sent from inside a handler) cannot disturb the outer one.
// The plain ATL entries (MESSAGE_HANDLER, CHAIN_MSG_MAP, ...) may be used in the same map.
// Leaves out: the crackers of every other message.
#pragma once

#include "atl/MessageMap.h"
#include "atl/Point.h"

// The flag is declared where the macro stands, so a class that wants it after its other members
// puts the map after them.
#define BEGIN_MSG_MAP_EX(theClass)                                                                           \
public:                                                                                                      \
    BOOL m_bMsgHandled = TRUE;                                                                               \
    BOOL IsMsgHandled() const {                                                                              \
        return m_bMsgHandled;                                                                                \
    }                                                                                                        \
    void SetMsgHandled(BOOL bHandled) {                                                                      \
        m_bMsgHandled = bHandled;                                                                            \
    }                                                                                                        \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,          \
                              DWORD dwMsgMapID = 0) override {                                               \
        const BOOL bOldMsgHandled = m_bMsgHandled;                                                           \
        const BOOL bRet = ProcessWindowMessageCracked(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);      \
        m_bMsgHandled = bOldMsgHandled;                                                                      \
        return bRet;                                                                                         \
    }                                                                                                        \
    BOOL ProcessWindowMessageCracked(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,   \
                                     DWORD dwMsgMapID) {                                                     \
        ONDAVEL_MSG_MAP_BODY_BEGIN()

#define MSG_WM_TIMER(func)                                                                                   \
    if (uMsg == WM_TIMER) {                                                                                  \
        SetMsgHandled(TRUE);                                                                                 \
        func(static_cast<UINT_PTR>(wParam));                                                                 \
        lResult = 0;                                                                                         \
        if (IsMsgHandled())                                                                                  \
            return TRUE;                                                                                     \
    }

#define MSG_WM_MOUSEMOVE(func)                                                                               \
    if (uMsg == WM_MOUSEMOVE) {                                                                              \
        SetMsgHandled(TRUE);                                                                                 \
        func(static_cast<UINT>(wParam), CPoint(lParam));                                                     \
        lResult = 0;                                                                                         \
        if (IsMsgHandled())                                                                                  \
            return TRUE;                                                                                     \
    }
