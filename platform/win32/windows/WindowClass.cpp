// Window classes: registration and look-up by name or atom.
#include "windows/Internal.h"

#include <cwctype>

namespace win32::detail {
namespace {

bool SameName(const std::wstring& a, LPCWSTR b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
    if (!name)
        return nullptr;
    for (const auto& c : WindowManager().classes) {
        if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : SameName(c->name, name))
            return c;
    }
    return nullptr;
}

} // namespace win32::detail

using namespace win32::detail;

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpfnWndProc || !wc->lpszClassName ||
        IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0] || wc->cbClsExtra < 0 ||
        wc->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    static ATOM nextAtom = 0xC000; // the range Windows gives to registered names
    auto c = std::make_shared<WindowClass>();
    c->atom = nextAtom++;
    c->name = wc->lpszClassName;
    c->proc = wc->lpfnWndProc;
    c->wndExtra = wc->cbWndExtra;
    c->background = wc->hbrBackground;
    WindowManager().classes.push_back(c);
    return c->atom;
}
