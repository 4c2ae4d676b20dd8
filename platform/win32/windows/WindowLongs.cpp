// Window longs: the procedure, styles, id, user data, owner, instance and the window extra bytes.
// Values are pointer-sized throughout, so SetWindowLongW is SetWindowLongPtrW here.
#include <cstring>

#include "windows/WindowTable.h"

using namespace win32::detail;

namespace {

constexpr DWORD kErrorInvalidIndex = 1413;

// The extra bytes at `index`, or null when the slot does not lie wholly inside them.
std::uint8_t* ExtraSlot(Window& w, int index) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w.extra.size())
        return nullptr;
    return w.extra.data() + index;
}

} // namespace

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return 0;
    }
    switch (nIndex) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChildWindow() ? w->parent : w->owner);
    default:
        break;
    }
    std::uint8_t* slot = ExtraSlot(*w, nIndex);
    if (!slot) {
        SetLastError(kErrorInvalidIndex);
        return 0;
    }
    LONG_PTR v;
    std::memcpy(&v, slot, sizeof v);
    return v;
}

// Returns the previous value. A style change here only stores the bits, as on Windows.
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* w = FindWndOrSetError(hWnd);
    if (!w) {
        return 0;
    }
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return old;
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(w->style);
        w->style = static_cast<DWORD>(dwNewLong);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(dwNewLong);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = dwNewLong;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = dwNewLong;
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return old;
    case GWLP_HWNDPARENT:
        if (w->IsChildWindow())
            break; // reparenting is not offered
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = dwNewLong ? RootOf(reinterpret_cast<HWND>(dwNewLong)) : nullptr;
        return old;
    default:
        break;
    }
    std::uint8_t* slot = ExtraSlot(*w, nIndex);
    if (!slot) {
        SetLastError(kErrorInvalidIndex);
        return 0;
    }
    std::memcpy(&old, slot, sizeof old);
    std::memcpy(slot, &dwNewLong, sizeof dwNewLong);
    return old;
}

LONG_PTR WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
    return GetWindowLongPtrW(hWnd, nIndex);
}
LONG_PTR WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowLongPtrW(hWnd, nIndex, dwNewLong);
}
