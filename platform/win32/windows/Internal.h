// What the window manager's parts share: the message queue's filters, input messages and purging, the
// clock, input, painting and timers as the queue serves them, class look-up, the end of destruction, and
// geometry changes that come from the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "windows/WindowTable.h"

namespace backend {
struct Event;
}

namespace win32::detail {

// The window and message range of GetMessageW. A window filter takes its descendants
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

// The monotonic clock behind timers, message times and GetTickCount. Tests may drive it by hand
// (platform/testing/): while the fake clock is in use, time moves only when a test advances
// it or when the message loop would wait; then it jumps straight to the moment it would have waited
// for (the next due timer), after taking any input already there.
using Millis = std::int64_t;

Millis Now();     // milliseconds of std::chrono::steady_clock, or of the fake clock while it is in use
Millis RealNow(); // std::chrono::steady_clock alone
bool FakeClockInUse();
void JumpFakeClockTo(Millis when); // never backwards

// The fake clock, set by the test hooks: while inUse, Now() is `now`.
struct FakeClock {
    bool inUse = false;
    Millis now = 0;
};
extern FakeClock g_fakeClock;

// Input: the backend's events become messages here.
// Turns one event into its messages (queued as input) and effects (activation, minimise, repaint).
void TranslateInputEvent(const backend::Event& event);
POINT CursorPos(); // screen coordinates of the pointer as last seen

// Painting: which window gets WM_PAINT, and pushing changes to the screen.
// The first window the filter takes that has something to paint: top-level windows in z-order,
// each before its children. Hidden windows and minimised top-level windows are skipped.
HWND FindWindowToPaint(const MessageFilter& filter);
// Pushes every screen window's changed rectangles to the screen.
void PresentChangedSurfaces();
// The whole client area of a top-level window must reach the screen again (restore, expose).
void MarkWholeSurfaceChanged(HWND topLevel);

// Timers: which is due, when the next one will be, serving one.
struct DueTimer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
};

// The due timer the filter takes that fell due first; false when none is due.
bool FindDueTimer(const MessageFilter& filter, Millis now, DueTimer& timer);
// The timer's WM_TIMER has been taken from the queue at `now`: when the next one is due (Timers.cpp).
void TimerServed(HWND hwnd, UINT_PTR id, Millis now);
// When a thread that waits for the timers the filter takes wakes: when the first falls due, or later,
// when others of its period fall due within half a period after it and no timer of another period
// falls due before them (Timers.cpp); false when there is no timer.
bool NextTimerWake(const MessageFilter& filter, Millis& when);

// Class look-up for window creation.
// By name (case-insensitive) or by atom (MAKEINTATOM); null when not registered.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name);

// The last step of destroying a window, shared with a creation that WM_NCCREATE refused.
// Sends WM_NCDESTROY, then removes the window from the table: its timers, queued messages and screen
// window go with it, and it is let go as focus, active window and capture.
void FinishDestroy(HWND hwnd);

// Owned top-level windows as the desktop sees them (OwnedWindows.cpp).
// A new owned window is its owner's dialog on the screen; it is modal there while its owner is disabled.
void TellScreenOfOwner(const Window& owned);
// The window was enabled or disabled: the windows it owns are modal on the screen while it is disabled.
void TellScreenOfOwnerEnabled(HWND owner);
// The desktop activated (or the user clicked) a disabled top-level window: the enabled window it owns,
// through any disabled owned windows between them, is activated and flashed instead. False when it
// owns none.
bool HandActivationToOwned(HWND disabled);
// The owner is minimised: the windows it owns, and theirs, are hidden (WM_SHOWWINDOW with
// SW_PARENTCLOSING); restored: those are shown again (SW_PARENTOPENING).
void HideOwnedWindows(HWND owner);
void ShowOwnedWindows(HWND owner);

// Geometry changes that come from the screen rather than from the program.
// The system moved a top-level window's screen window: the window follows, with WM_WINDOWPOSCHANGED.
void NoteScreenMoved(HWND topLevel, int x, int y);

// A display's bounds and its usable part (without panels and docks); false past the last display.
bool DisplayBounds(int index, RECT& bounds, RECT& usable);

} // namespace win32::detail
