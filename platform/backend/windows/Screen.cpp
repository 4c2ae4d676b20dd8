// SDL video: screen windows and displays.
#include "backend/Screen.h"
#include "backend/DisplayScale.h"
#include "CoveredWindows.h"
#include "DisplayWait.h"
#include "ScaledScreens.h"
#include "backend/WindowManagerHints.h"
#include "Frame.h"
#include "KeyboardFocus.h"
#include "XErrors.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/Utf8.h"

namespace backend {
namespace {

enum class VideoState { NotTried, Running, Failed };
VideoState g_video = VideoState::NotTried;

SDL_Window* Find(ScreenId id) {
    return id && g_video == VideoState::Running ? SDL_GetWindowFromID(id) : nullptr;
}

// The program's pixels to the screen's, at the display scale.
int Out(int value) {
    return ScaleToScreen(value, DisplayScale());
}
int In(int value) {
    return ScaleToProgram(value, DisplayScale());
}

void SetHints() {
    // Keep SIGINT/SIGTERM fatal, and let the click that activates a window reach it, as on Windows.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    NameApplicationForDesktop();
    // Wayland: no client-drawn frames (libdecor). SDL 2.26 with libdecor 0.1 never destroys a closed
    // window's toplevel, so the compositor gives the focus back to no one, and its next configure of that
    // toplevel calls into the freed window. Frames then come from compositors that draw them.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    // Without XDG_RUNTIME_DIR no Wayland connection can be made, and libwayland says so on stderr
    // before SDL moves on: there only X11 is worth trying, unless a driver is asked for by name.
    if (!std::getenv("XDG_RUNTIME_DIR") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// The window surface is written by the CPU. Where the driver has a framebuffer of its own (XShm on X11,
// memory on dummy and offscreen) it is cheaper than a texture drawn through a software OpenGL renderer,
// which would also start a thread per core. Wayland's driver has none: without SDL's renderer the window
// gets no surface, so it never commits a buffer and the compositor never maps it.
void ChooseFramebuffer(const std::string& driver) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, driver == "wayland" ? "1" : "0");
}

// SDL falls back to a driver that shows nothing when no real one starts; such a driver is only
// wanted when asked for by name.
bool FellBackToInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0))
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

// One line; `reason` is SDL's, when it refused outright rather than fell back.
void ReportNoDisplay(const char* reason) {
    const char* display = std::getenv("DISPLAY");
    const std::string tried = display && *display ? std::string("could not open DISPLAY=") + display
                                                  : std::string("DISPLAY is not set");
    const std::string why = reason && *reason ? std::string(" (SDL: ") + reason + ")" : std::string();
    std::fprintf(stderr, "ondavel: needs a display, and %s%s\n", tried.c_str(), why.c_str());
}

// True once SDL video works; tried once.
bool StartVideo() {
    if (g_video != VideoState::NotTried)
        return g_video == VideoState::Running;
    SetHints();
    g_video = VideoState::Failed;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportNoDisplay(SDL_GetError());
    } else if (FellBackToInvisibleDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ReportNoDisplay(nullptr);
    } else {
        g_video = VideoState::Running;
        SDL_StopTextInput(); // characters come from TranslateMessage, not from an input method
        const char* current = SDL_GetCurrentVideoDriver();
        const std::string driver = current ? current : "";
        ChooseFramebuffer(driver);
        DecideDisplayScale(driver);
        if (driver == "x11")
            WatchX11Errors();
    }
    return g_video == VideoState::Running;
}

} // namespace

bool StartEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS))
        return true;
    SetHints();
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

ScreenId CreateScreenWindow(const std::wstring& title, const Rect& rect, const ScreenFrame& frame) {
    if (!StartVideo())
        return 0;
    Uint32 flags = SDL_WINDOW_HIDDEN | (frame.caption ? 0 : SDL_WINDOW_BORDERLESS);
    const int width = std::max<int>(rect.right - rect.left, 1),
              height = std::max<int>(rect.bottom - rect.top, 1);
    SDL_Window* w = SDL_CreateWindow(ToUtf8(title).c_str(), Out(rect.left), Out(rect.top), Out(width),
                                     Out(height), flags);
    if (!w) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 0;
    }
    // Make the framebuffer now: SDL 2.26 on X11 puts a hidden window back where it was created when
    // its first surface is made, undoing any move in between (a dialog is centred before it is shown).
    SDL_GetWindowSurface(w);
    if (frame.caption)
        RequestFrameBoxes(w, frame.minimizeBox, frame.maximizeBox);
    WatchCoverage(w);
    NoteDisplay(w);
    const ScreenId id = SDL_GetWindowID(w);
    if (DisplayScale() != 100)
        KeepProgramFramebuffer(id, width, height);
    return id;
}

void DestroyScreenWindow(ScreenId id) {
    DropProgramFramebuffer(id);
    ForgetCoverage(id);
    if (SDL_Window* w = Find(id)) {
        // What the display has delivered for the window is read while SDL still knows it: SDL drops
        // events of a window it has destroyed, and with them keys typed ahead of the window's closing,
        // which belong to whichever window has the focus when they are read.
        SDL_PumpEvents();
        SDL_DestroyWindow(w);
    }
}

void SetScreenTitle(ScreenId id, const std::wstring& title) {
    if (SDL_Window* w = Find(id))
        SDL_SetWindowTitle(w, ToUtf8(title).c_str());
}

void ShowScreenWindow(ScreenId id, bool shown) {
    SDL_Window* w = Find(id);
    if (!w)
        return;
    if (!shown) {
        SDL_HideWindow(w);
        return;
    }
    BeforeShowingScreenWindow(w);
    SDL_ShowWindow(w);
    AfterShowingScreenWindow(w);
}

void MoveScreenWindow(ScreenId id, int x, int y) {
    if (SDL_Window* w = Find(id))
        SDL_SetWindowPosition(w, Out(x), Out(y));
}

void ResizeScreenWindow(ScreenId id, int width, int height) {
    SDL_Window* w = Find(id);
    if (!w)
        return;
    SDL_SetWindowSize(w, Out(std::max(width, 1)), Out(std::max(height, 1)));
    if (DisplayScale() != 100)
        KeepProgramFramebuffer(id, width, height);
}

void MinimizeScreenWindow(ScreenId id) {
    if (SDL_Window* w = Find(id))
        SDL_MinimizeWindow(w);
}

void RestoreScreenWindow(ScreenId id) {
    if (SDL_Window* w = Find(id))
        SDL_RestoreWindow(w);
}

void FocusScreenWindow(ScreenId id) {
    SDL_Window* w = Find(id);
    if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN))
        return;
    SDL_RaiseWindow(w);
    GiveKeyboardFocus(w);
}

bool HasKeyboardFocus(ScreenId id) {
    SDL_Window* w = Find(id);
    return w && SDL_GetKeyboardFocus() == w;
}

bool AnyHasKeyboardFocus() {
    return g_video == VideoState::Running && SDL_GetKeyboardFocus() != nullptr;
}

void SetScreenIcon(ScreenId id, int width, int height, const std::uint32_t* argb) {
    SDL_Window* w = Find(id);
    if (!w || width <= 0 || height <= 0 || !argb)
        return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

bool GetScreenPixels(ScreenId id, ScreenPixels& pixels) {
    pixels.covered = IsCovered(id);
    if (DisplayScale() != 100)
        return Find(id) && GetProgramFramebuffer(id, pixels);
    SDL_Window* w = Find(id);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s || s->format->BytesPerPixel != 4)
        return false;
    pixels.pixels = static_cast<std::uint32_t*>(s->pixels);
    pixels.pitch = s->pitch / 4;
    pixels.width = s->w;
    pixels.height = s->h;
    return true;
}

void PresentScreenRects(ScreenId id, const Rect* rects, int count) {
    SDL_Window* w = Find(id);
    if (!w || count <= 0 || (SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) ||
        IsCovered(id))
        return;
    if (DisplayScale() != 100)
        return PresentScaled(w, id, rects, count);
    std::vector<SDL_Rect> r;
    r.reserve(count);
    for (int i = 0; i < count; ++i)
        if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top)
            r.push_back({rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                         rects[i].bottom - rects[i].top});
    if (!r.empty())
        SDL_UpdateWindowSurfaceRects(w, r.data(), static_cast<int>(r.size()));
}

int DisplayCount() {
    return StartVideo() ? std::max(SDL_GetNumVideoDisplays(), 0) : 0;
}

bool GetDisplayBounds(int index, Rect& bounds, Rect& usable) {
    SDL_Rect b, u;
    if (!StartVideo() || SDL_GetDisplayBounds(index, &b) != 0)
        return false;
    if (SDL_GetDisplayUsableBounds(index, &u) != 0)
        u = b;
    bounds = {In(b.x), In(b.y), In(b.x + b.w), In(b.y + b.h)};
    usable = {In(u.x), In(u.y), In(u.x + u.w), In(u.y + u.h)};
    return true;
}

} // namespace backend
