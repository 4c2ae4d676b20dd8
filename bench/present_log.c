/* Preloaded into the program by cpu_usage.sh: logs every window-surface update (the time in
   nanoseconds of CLOCK_REALTIME and the window) to the file descriptor in PRESENT_LOG_FD, then passes
   the call on. It observes the program from outside: nothing in the program changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*UpdateRects)(void* window, const void* rects, int count);

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static UpdateRects next;
    static int fd = -1;
    if (!next) {
        next = (UpdateRects)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
        const char* name = getenv("PRESENT_LOG_FD");
        fd = name ? atoi(name) : -1;
    }
    if (fd >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        char line[64];
        const int n =
            snprintf(line, sizeof line, "%lld%09ld %p\n", (long long)now.tv_sec, now.tv_nsec, window);
        if (write(fd, line, (size_t)n) != n)
            fd = -1;
    }
    return next(window, rects, count);
}
