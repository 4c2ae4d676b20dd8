// The thread's COM apartment, kept as a count of initialisations.
#include "module/ComApartment.h"
#include "objbase.h"

namespace win32::detail {
thread_local int t_comApartments = 0;
} // namespace win32::detail

using win32::detail::t_comApartments;

HRESULT WINAPI CoInitialize(LPVOID) {
    return t_comApartments++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize() {
    if (t_comApartments > 0) // an unbalanced call does nothing, as on Windows
        --t_comApartments;
}
