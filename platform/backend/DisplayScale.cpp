// The display scale: chosen once from the desktop's settings or our override, and the mapping of
// coordinates at that scale.
#include "backend/DisplayScale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace backend {
namespace {

constexpr int kSteps[] = {100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450, 500};

int g_scale = 100;

long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// A number that fills the whole text, or nothing.
std::optional<double> WholeNumber(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t')
        ++end;
    if (end == text || *end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The RESOURCE_MANAGER property as the desktop left it on the root window. A connection of our own,
// because SDL's is out of reach until a window exists, and the scale is wanted before the first one.
std::string ReadResourceManager() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const char* text = XResourceManagerString(display);
    std::string copy = text ? text : "";
    XCloseDisplay(display);
    return copy;
}

// The step of Windows' list (100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450, 500 %) nearest to
// `percent`; a tie goes to the smaller step.
int RoundToScaleStep(double percent) {
    if (!(percent > kSteps[0]))
        return kSteps[0];
    int best = kSteps[0];
    for (int step : kSteps)
        if (std::fabs(step - percent) < std::fabs(best - percent))
            best = step;
    return best;
}

// ONDAVEL_SCALE's text: a whole percentage ("150" or "150%") of at least 1, or nothing.
std::optional<int> ParseScaleOverride(const char* text) {
    if (!text)
        return std::nullopt;
    std::string digits = text;
    if (!digits.empty() && digits.back() == '%')
        digits.pop_back();
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::atoi(digits.c_str());
    return value >= 1 ? std::optional<int>(value) : std::nullopt;
}

// The Xft.dpi resource in the text of the root window's RESOURCE_MANAGER, when it is a positive number.
std::optional<double> XftDpiOf(const char* resources) {
    if (!resources || !*resources)
        return std::nullopt;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db)
        return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const std::string text(value.addr, strnlen(value.addr, value.size));
        dpi = WholeNumber(text.c_str());
        if (dpi && *dpi <= 0)
            dpi.reset();
    }
    XrmDestroyDatabase(db);
    return dpi;
}

} // namespace

int ChooseScale(const ScaleSettings& settings) {
    if (const std::optional<int> forced = ParseScaleOverride(settings.override))
        return RoundToScaleStep(*forced);
    if (const std::optional<double> dpi = XftDpiOf(settings.resources))
        return RoundToScaleStep(*dpi * 100.0 / 96.0);
    if (const std::optional<double> factor = WholeNumber(settings.gdkScale); factor && *factor > 0)
        return RoundToScaleStep(*factor * 100.0);
    return 100;
}

void DecideDisplayScale(const std::string& driver) {
    ScaleSettings settings;
    settings.override = std::getenv("ONDAVEL_SCALE");
    // Set but empty, as a shell's `ONDAVEL_SCALE= ondavel` leaves it: not set.
    if (settings.override && !*settings.override)
        settings.override = nullptr;
    if (settings.override && !ParseScaleOverride(settings.override)) {
        std::fprintf(stderr, "ondavel: ONDAVEL_SCALE=%s is not a percentage such as 150; ignored\n",
                     settings.override);
        settings.override = nullptr;
    }
    std::string resources;
    if (driver == "x11" && !settings.override) {
        resources = ReadResourceManager();
        settings.resources = resources.c_str();
        settings.gdkScale = std::getenv("GDK_SCALE");
    }
    g_scale = ChooseScale(settings);
}

int DisplayScale() {
    return g_scale;
}

int ScaleToScreen(int value, int percent) {
    return static_cast<int>(FloorDiv(static_cast<long long>(value) * percent + 50, 100));
}

int ScaleToProgram(int value, int percent) {
    return static_cast<int>(FloorDiv(static_cast<long long>(value) * 200 + percent, 2LL * percent));
}

int PixelUnder(int screenPixel, int percent) {
    return static_cast<int>(FloorDiv(static_cast<long long>(screenPixel) * 100, percent));
}

} // namespace backend
