// Message maps: CMessageMap and the macros that write a class's ProcessWindowMessage.
// Offers: BEGIN_MSG_MAP / END_MSG_MAP, MESSAGE_HANDLER (LRESULT (UINT, WPARAM, LPARAM, BOOL&)),
// COMMAND_ID_HANDLER (LRESULT (WORD code, WORD id, HWND, BOOL&)), CHAIN_MSG_MAP (offers the message to
// a base class's map with map id 0).
// Each handler is called with bHandled TRUE; a handler that clears it lets the message go on to the
// following entries. A map returns TRUE with lResult set when an entry handled the message.
// Leaves out: alternate maps (ALT_MSG_MAP), COMMAND_HANDLER, range, notification and reflection
// handlers, dynamic chains, CHAIN_MSG_MAP_MEMBER.
#pragma once

#include <windows.h>

class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;

protected:
    ~CMessageMap() = default; // owned through the window classes, never deleted through a map
};

// The opening of a map's body, after its function's signature; END_MSG_MAP closes it.
#define ONDAVEL_MSG_MAP_BODY_BEGIN()                                                                         \
    BOOL bHandled = TRUE;                                                                                    \
    (void)hWnd;                                                                                              \
    (void)uMsg;                                                                                              \
    (void)wParam;                                                                                            \
    (void)lParam;                                                                                            \
    (void)lResult;                                                                                           \
    (void)bHandled;                                                                                          \
    switch (dwMsgMapID) {                                                                                    \
    case 0:

#define BEGIN_MSG_MAP(theClass)                                                                              \
public:                                                                                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,          \
                              DWORD dwMsgMapID = 0) override {                                               \
        ONDAVEL_MSG_MAP_BODY_BEGIN()

#define MESSAGE_HANDLER(msg, func)                                                                           \
    if (uMsg == (msg)) {                                                                                     \
        bHandled = TRUE;                                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                      \
        if (bHandled)                                                                                        \
            return TRUE;                                                                                     \
    }

#define COMMAND_ID_HANDLER(id, func)                                                                         \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id)) {                                                      \
        bHandled = TRUE;                                                                                     \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);            \
        if (bHandled)                                                                                        \
            return TRUE;                                                                                     \
    }

#define CHAIN_MSG_MAP(theChainClass)                                                                         \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0))                         \
        return TRUE;

#define END_MSG_MAP()                                                                                        \
    break;                                                                                                   \
    default:                                                                                                 \
        break;                                                                                               \
        }                                                                                                    \
        return FALSE;                                                                                        \
        }
