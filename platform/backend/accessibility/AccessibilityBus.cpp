// Looking for the accessibility bus where at-spi2-core's launcher announces it, in the order the bridge
// itself reads them. The session bus is asked whether the name has an owner, never for the address,
// which would start the launcher by D-Bus activation: a program on a desktop without screen readers
// then starts as it does without any bus.
#include "AccessibilityBus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace backend {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool AnnouncedOnX11Root(ScreenId screen) {
    SDL_Window* window = screen ? SDL_GetWindowFromID(screen) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False,
                                          XA_STRING, &type, &format, &count, &after, &data);
    const bool announced = status == Success && type == XA_STRING && count > 0;
    if (data)
        XFree(data);
    return announced;
}

// Only a session bus that is known to exist is asked: without an address libdbus would try to launch one.
bool SessionBusKnown() {
    if (Set("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

bool OwnedOnSessionBus() {
    if (!SessionBusKnown())
        return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    const bool owned = dbus_bus_name_has_owner(bus, "org.a11y.Bus", &error) != FALSE;
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return owned;
}

} // namespace

bool AccessibilityBusRunning(ScreenId screen) {
    const char* disabled = std::getenv("NO_AT_BRIDGE");
    if (disabled && std::strcmp(disabled, "1") == 0)
        return false;
    return Set("AT_SPI_BUS_ADDRESS") || AnnouncedOnX11Root(screen) || OwnedOnSessionBus();
}

} // namespace backend
