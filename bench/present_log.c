/* Preloaded into the Linux build by cpu_usage.sh and by the e2e case covered_window: logs, to the file
   descriptor in PRESENT_LOG_FD, every fetch of a window's surface (each drawing call on a window DC makes
   one, so each step of an effect makes one) and every window-surface update with the pixels it sends, then
   passes the call on. Lines: "NANOSECONDS draw|update WIDTHxHEIGHT PIXELS", the time from CLOCK_REALTIME
   and the window by the size of its surface. It observes the program from outside: nothing in the program
   changes. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int g_fd = -2; /* -2: not read yet, -1: no log */

static int LogFd(void) {
    if (g_fd == -2) {
        const char* name = getenv("PRESENT_LOG_FD");
        g_fd = name ? atoi(name) : -1;
    }
    return g_fd;
}

static void Log(const char* kind, const SDL_Surface* surface, long long pixels) {
    const int fd = LogFd();
    if (fd < 0 || !surface)
        return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[128];
    const int n = snprintf(line, sizeof line, "%lld%09ld %s %dx%d %lld\n", (long long)now.tv_sec, now.tv_nsec,
                           kind, surface->w, surface->h, pixels);
    if (write(fd, line, (size_t)n) != n)
        g_fd = -1;
}

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    static SDL_Surface* (*next)(SDL_Window*);
    if (!next)
        next = (SDL_Surface * (*)(SDL_Window*)) dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
    SDL_Surface* surface = next(window);
    Log("draw", surface, 0);
    return surface;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*next)(SDL_Window*, const SDL_Rect*, int);
    static SDL_Surface* (*surfaceOf)(SDL_Window*);
    if (!next) {
        next = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
        surfaceOf = (SDL_Surface * (*)(SDL_Window*)) dlsym(RTLD_NEXT, "SDL_GetWindowSurface");
    }
    long long pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels += (long long)rects[i].w * rects[i].h;
    Log("update", surfaceOf(window), pixels);
    return next(window, rects, count);
}
