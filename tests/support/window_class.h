// A window class for a test's own windows: named, with a procedure and nothing else.
#pragma once

#include <windows.h>

namespace testing_support {

// Registers the class; true when it was registered. Call it once per class, from a static.
inline bool RegisterTestClass(LPCWSTR name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

} // namespace testing_support
