// The window table: one struct per window, reached through index + generation handles, and the
// thread's focus, activation and capture. Everything here lives on the one GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HandleTable.h"
#include "winuser.h"

namespace win32::detail {

struct WindowClass {
    ATOM atom = 0;
    std::wstring name;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HBRUSH background = nullptr;
};

struct Timer {
    UINT_PTR id = 0;
    std::int64_t period = 0; // ms
    std::int64_t due = 0;    // clock time at which the next WM_TIMER may be made
    TIMERPROC proc = nullptr;
    std::uint64_t order = 0; // creation order, to break ties between timers due at once
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0; // WS_VISIBLE, WS_DISABLED and WS_MINIMIZE hold the window's state
    LONG_PTR id = 0;              // child windows: the id given as hMenu
    HWND parent = nullptr;        // child windows only
    HWND owner = nullptr;         // top-level windows only
    std::vector<HWND> children;   // z-order, topmost first (creation order: the tab order)
    RECT rect{};                  // in the parent's client area; on the screen for top-level windows
    std::wstring text;
    std::vector<std::uint8_t> extra; // window extra bytes
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    bool messageOnly = false;
    bool destroying = false;
    bool hiddenWithOwner = false; // owned top-level windows: hidden while the owner is minimised

    RECT invalid{};     // client coordinates; empty: nothing to paint
    bool erase = false; // the invalid area still needs WM_ERASEBKGND

    std::vector<Timer> timers;
    HICON bigIcon = nullptr, smallIcon = nullptr;

    std::uint32_t screen = 0;  // top-level windows: the screen window showing the client area
    std::vector<RECT> changed; // top-level windows: surface rectangles not yet on the screen
    // Top-level windows: a new value, unique in the process, whenever a DC may draw on the surface, a
    // change is marked on it or it is made anew.
    std::uint64_t surfaceVersion = 0;

    bool IsChildWindow() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

struct UserState {
    HandleTable<Window> windows{kHandleWindow};
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<HWND> topLevel; // z-order, topmost first
    HWND focus = nullptr, active = nullptr, capture = nullptr;
    std::uint64_t timerOrder = 0;
};

UserState& WindowManager();
Window* FindWnd(HWND hwnd); // null for 0 and stale handles
// FindWnd, and when it finds nothing SetLastError(ERROR_INVALID_WINDOW_HANDLE), as the calls on a window do.
Window* FindWndOrSetError(HWND hwnd);

HWND RootOf(HWND hwnd);            // the top-level window a window belongs to
bool InTree(HWND root, HWND hwnd); // hwnd is root or one of its descendants
bool ShownChain(const Window& w);  // WS_VISIBLE on the window and every ancestor
POINT ClientOriginOnScreen(const Window& w);
HWND TopLevelOfScreen(std::uint32_t screen);
// The list a window is stacked in, topmost first: its parent's children, or the top-level windows.
std::vector<HWND>& SiblingsOf(const Window& w);
// Moves a window in its stacking list to just below `after`, or to the top for HWND_TOP or a window
// that is not a sibling.
void Restack(HWND hwnd, HWND after);

// Makes the window shown or hidden, with what follows for painting and activation (no WM_SHOWWINDOW).
void SetShown(HWND hwnd, bool shown);
// Invalidates the whole window and its visible descendants, background included.
void InvalidateTree(HWND hwnd);
// Activation without the checks of SetActiveWindow; null deactivates.
HWND Activate(HWND hwnd);
// After `gone` stops being able to be active: activates its owner or the topmost other candidate.
void ActivateAnother(HWND gone);

} // namespace win32::detail
