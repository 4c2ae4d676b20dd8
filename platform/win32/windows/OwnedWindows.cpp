// Owned top-level windows as the desktop sees them: the screen hears which window owns which and which
// is modal; activating a disabled owner goes to the window it waits for (restored first if the window
// manager minimised it); owned windows are hidden while their owner is minimised. Windows keeps the last
// active popup of each owner; here the owned window highest in the stacking order stands for it, since
// activation raises a window to the top.
#include <vector>

#include "backend/Screen.h"
#include "backend/WindowManagerHints.h"
#include "windows/Internal.h"
#include "windows/WindowTable.h"

namespace win32::detail {
namespace {

bool Disabled(const Window& w) {
    return (w.style & WS_DISABLED) != 0;
}

// The top-level windows that `owner` owns, topmost first.
std::vector<HWND> OwnedBy(HWND owner) {
    std::vector<HWND> owned;
    for (HWND h : WindowManager().topLevel)
        if (Window* w = FindWnd(h); w && w->owner == owner && !w->destroying)
            owned.push_back(h);
    return owned;
}

// The shown, enabled window that a disabled window waits for: one it owns, or one that a disabled
// window it owns waits for in turn (a message box from a dialog that is not shown yet, say).
HWND WaitedFor(HWND disabled) {
    for (HWND h : OwnedBy(disabled)) {
        const Window* w = FindWnd(h);
        if (!Disabled(*w) && (w->style & WS_VISIBLE))
            return h;
        if (Disabled(*w))
            if (HWND deeper = WaitedFor(h))
                return deeper;
    }
    return nullptr;
}

} // namespace

void TellScreenOfOwner(const Window& owned) {
    const Window* owner = FindWnd(owned.owner);
    if (!owner || !owned.screen)
        return;
    backend::SetScreenOwner(owned.screen, owner->screen);
    backend::SetScreenModal(owned.screen, Disabled(*owner));
}

void TellScreenOfOwnerEnabled(HWND owner) {
    const Window* o = FindWnd(owner);
    if (!o || o->IsChildWindow())
        return;
    const bool modal = Disabled(*o);
    for (HWND h : OwnedBy(owner))
        backend::SetScreenModal(FindWnd(h)->screen, modal);
}

bool HandActivationToOwned(HWND disabled) {
    HWND target = WaitedFor(disabled);
    if (!target)
        return false;
    // A window manager may minimise an owned dialog on its own; it comes back, or the owner that takes
    // no input would be all there is to see. Coming back to the front, it is not flashed as well: the
    // urgency hint arriving while the window manager restores the window can crash it (openbox does).
    if (FindWnd(target)->style & WS_MINIMIZE) {
        ShowWindow(target, SW_RESTORE);
        if (!FindWnd(target))
            return false;
    } else {
        // Flashed before it takes the keyboard: SDL flashes only a window without it.
        backend::FlashScreenWindow(FindWnd(target)->screen);
    }
    Activate(target); // raises it and gives it the keyboard, also when it is active already
    return true;
}

// The whole tree of owned windows goes and comes back, also below a window the program hid itself.
// Each window told may destroy itself or one not told yet: every window is looked up again after a send.
void HideOwnedWindows(HWND owner) {
    for (HWND h : OwnedBy(owner)) {
        if (Window* w = FindWnd(h); w && (w->style & WS_VISIBLE))
            SendMessageW(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        if (Window* w = FindWnd(h); w && (w->style & WS_VISIBLE)) {
            w->style &= ~WS_VISIBLE;
            w->hiddenWithOwner = true;
            w->changed.clear();
            // Minimised rather than withdrawn: it has no taskbar entry, so it is out of sight, and the
            // window manager keeps its place and its state for the restore.
            backend::MinimizeScreenWindow(w->screen);
        }
        if (FindWnd(h))
            HideOwnedWindows(h);
    }
}

void ShowOwnedWindows(HWND owner) {
    for (HWND h : OwnedBy(owner)) {
        if (Window* w = FindWnd(h); w && w->hiddenWithOwner)
            SendMessageW(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
        if (Window* w = FindWnd(h); w && w->hiddenWithOwner) {
            w->hiddenWithOwner = false;
            w->style = (w->style | WS_VISIBLE) & ~WS_MINIMIZE; // the window manager may have minimised it too
            backend::RestoreScreenWindow(w->screen);
            InvalidateTree(h);
            MarkWholeSurfaceChanged(h);
        }
        if (FindWnd(h))
            ShowOwnedWindows(h);
    }
}

} // namespace win32::detail
