/* Logs every change to the screen's pixels, as the X server's DAMAGE extension reports it on the root
   window: one line per rectangle, "NANOSECONDS X Y WIDTH HEIGHT" (CLOCK_REALTIME when the report
   arrives), on standard output until it is killed. It watches the server, not the program, so it counts
   what reaches the screen from either build. cpu_usage.sh groups the lines into frames.
   Leaves out: windows on other screens, and anything drawn while the log was not running. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <time.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    int eventBase = 0, errorBase = 0;
    if (!display || !XDamageQueryExtension(display, &eventBase, &errorBase)) {
        fprintf(stderr, "damage_log: no display with the DAMAGE extension\n");
        return 1;
    }
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    setvbuf(stdout, NULL, _IOLBF, 0);
    puts("ready");
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify)
            continue;
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        printf("%lld%09ld %d %d %d %d\n", (long long)now.tv_sec, now.tv_nsec, damage->area.x, damage->area.y,
               damage->area.width, damage->area.height);
    }
}
