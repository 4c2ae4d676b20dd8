// What the desktop's window manager is told about screen windows beyond their frame: which window
// owns which, which is modal, which asks for attention, and the application's name.
// Offers: SetScreenOwner (X11: WM_TRANSIENT_FOR, _NET_WM_WINDOW_TYPE_DIALOG and out of the taskbar and
// pager; Wayland: xdg_toplevel.set_parent, sent again each time the window is shown), SetScreenModal
// (X11: _NET_WM_STATE_MODAL), FlashScreenWindow (SDL_FlashWindow), and the hooks Screen.cpp calls
// around video start-up and showing a window.
// Leaves out: group leaders, window roles, startup notification; Wayland has no modal state or
// taskbar hint in the protocols SDL speaks, so there the parent says it all.
#pragma once

#include "backend/Screen.h"

struct SDL_Window;

namespace backend {

// Before the window is first shown: it belongs with `owner` as one of its dialogs.
void SetScreenOwner(ScreenId id, ScreenId owner);
// Whether the window keeps its owner from being used while it is there; may change at any time.
void SetScreenModal(ScreenId id, bool modal);
// Asks the desktop to draw the user's eye to the window briefly (the window manager chooses how).
void FlashScreenWindow(ScreenId id);

// For Screen.cpp. Before video starts: the X11 class and the Wayland app_id become the desktop
// entry's id given by the build, unless the user's environment names them.
void NameApplicationForDesktop();
// Around SDL_ShowWindow: what the window manager reads when it maps the window, and what SDL's
// Wayland driver forgets when it makes the window's toplevel anew.
void BeforeShowingScreenWindow(SDL_Window* window);
void AfterShowingScreenWindow(SDL_Window* window);

} // namespace backend
