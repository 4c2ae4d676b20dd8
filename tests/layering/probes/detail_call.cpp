// Must not link above the Windows layer: a function of its internals, declared by hand.
#include <windows.h>

namespace win32::detail {
struct Window;
Window* FindWnd(HWND hwnd);
} // namespace win32::detail

int main() {
    return win32::detail::FindWnd(nullptr) != nullptr;
}
