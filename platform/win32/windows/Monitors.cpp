// Monitors: one HMONITOR per SDL display, with its bounds and its usable bounds as the work area.
#include <algorithm>
#include <climits>

#include "backend/Screen.h"
#include "HandleTable.h"
#include "Rects.h"
#include "windows/Internal.h"

using namespace win32::detail;

namespace win32::detail {

// Both rectangles are written only on success, so a caller that gets false must not read them.
bool DisplayBounds(int index, RECT& bounds, RECT& usable) {
    backend::Rect b, u;
    if (!backend::GetDisplayBounds(index, b, u))
        return false;
    bounds = RECT{b.left, b.top, b.right, b.bottom};
    usable = RECT{u.left, u.top, u.right, u.bottom};
    return true;
}

} // namespace win32::detail

namespace {

// Handle value: display index + 1 with the monitor tag; no table is needed for a fixed list.
HMONITOR MonitorOf(int index) {
    // The + 1 keeps the low 24 bits non-zero: display 0 becomes the tag with 1 below it, and
    // IndexOf can reject a zero there.
    return MakeHandle<HMONITOR>((std::uintptr_t{kHandleMonitor} << 24) |
                                static_cast<std::uintptr_t>(index + 1));
}

// Undoes MonitorOf; -1 for a null or foreign handle, or for an index at or past the current
// display count.
int IndexOf(HMONITOR m) {
    const std::uintptr_t v = HandleValue(m);
    if (((v >> 24) & 0xFF) != kHandleMonitor || (v >> 32) != 0 || (v & 0xFFFFFF) == 0)
        return -1;
    const int index = static_cast<int>(v & 0xFFFFFF) - 1;
    return index < backend::DisplayCount() ? index : -1;
}

// Each side is clamped before multiplying, since two negative sides would give a positive area.
std::int64_t Area(const RECT& r) {
    return std::max<std::int64_t>(0, std::int64_t{r.right} - r.left) *
           std::max<std::int64_t>(0, std::int64_t{r.bottom} - r.top);
}

// The display sharing most area with `r`; with none, what `flags` asks for.
HMONITOR FromRect(const RECT& r, DWORD flags) {
    const int n = backend::DisplayCount();
    int best = -1, nearest = -1;
    std::int64_t bestArea = 0, nearestDistance = LLONG_MAX;
    for (int i = 0; i < n; ++i) {
        RECT b, u;
        if (!DisplayBounds(i, b, u))
            continue;
        // Strictly greater: a display without overlap never becomes best, and on a tie the lower
        // index stays.
        if (const std::int64_t a = Area(Intersect(b, r)); a > bestArea) {
            bestArea = a;
            best = i;
        }
        // The gap between the rectangles on each axis, 0 where they overlap: a display spanning x
        // 0 to 1920 and a window starting at x 2000 give dx 80, so 6400 squared if dy is 0.
        const std::int64_t dx =
            std::max<std::int64_t>({0, std::int64_t{b.left} - r.right, std::int64_t{r.left} - b.right});
        const std::int64_t dy =
            std::max<std::int64_t>({0, std::int64_t{b.top} - r.bottom, std::int64_t{r.top} - b.bottom});
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = i;
        }
    }
    if (best >= 0)
        return MonitorOf(best);
    if (n == 0 || flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    return MonitorOf(flags == MONITOR_DEFAULTTONEAREST && nearest >= 0 ? nearest : 0);
}

} // namespace

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    RECT r{};
    if (!GetWindowRect(hwnd, &r))
        return dwFlags == MONITOR_DEFAULTTONULL || backend::DisplayCount() == 0 ? nullptr : MonitorOf(0);
    // With zero area it could not beat bestArea, and MONITOR_DEFAULTTONULL would give null even on
    // a display.
    if (r.right <= r.left || r.bottom <= r.top) // an empty window still lies somewhere
        r = {r.left, r.top, r.left + 1, r.top + 1};
    return FromRect(r, dwFlags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR hMonitor, MONITORINFO* lpmi) {
    const int index = IndexOf(hMonitor);
    RECT bounds, usable;
    // The caller must set cbSize beforehand; on failure the structure is left untouched.
    if (!lpmi || lpmi->cbSize < sizeof(MONITORINFO) || index < 0 || !DisplayBounds(index, bounds, usable))
        return FALSE;
    lpmi->rcMonitor = bounds;
    lpmi->rcWork = usable;
    lpmi->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
