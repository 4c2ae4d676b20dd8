// The thread's COM apartment, kept as a count of initialisations.
#include "objbase.h"

namespace {
thread_local int t_apartments = 0;
}

HRESULT WINAPI CoInitialize(LPVOID) {
    return t_apartments++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize() {
    if (t_apartments > 0) // an unbalanced call does nothing, as on Windows
        --t_apartments;
}

namespace win32::detail {
int ComApartmentCount() {
    return t_apartments;
}
} // namespace win32::detail
