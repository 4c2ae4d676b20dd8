// What the window manager's parts share of the message queue: filters, input messages, purging.
#pragma once

#include "win32/user.h"

namespace win32::detail {

// The window and message range of GetMessageW/PeekMessageW. A window filter takes its descendants
// too; (HWND)-1 takes only messages without a window.
struct MessageFilter {
    HWND window = nullptr;
    UINT first = 0, last = 0;
    bool TakesWindow(HWND hwnd) const;
    bool TakesMessage(UINT message) const;
    bool Takes(HWND hwnd, UINT message) const { return TakesWindow(hwnd) && TakesMessage(message); }
};

// Queues a message made from input; it is served after posted messages and before painting.
void QueueInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Drops every queued message of a window that is going away.
void DropMessagesOf(HWND hwnd);

} // namespace win32::detail
