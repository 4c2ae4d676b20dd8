// Whether a test runs under Wine, the Windows build's reference. The tests of our Windows API pin
// Windows' documented behaviour; where Wine answers otherwise, or where the documentation leaves the
// answer to the system, the test names the case, says why, and expects Wine's answer under Wine.
#pragma once

#include <windows.h>

namespace testing_support {

inline bool RunningOnWine() {
#if defined(__MINGW32__)
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false; // our own layer
#endif
}

} // namespace testing_support
