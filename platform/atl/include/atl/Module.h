// The module object: where an ATL class finds the program's module and the instance its resources
// (dialog templates, icons, bitmaps) come from.
// Offers: CAtlBaseModule with GetModuleInstance and GetResourceInstance, both the program's own module
// (GetModuleHandleW(NULL)), and the process-wide _AtlBaseModule.
// Leaves out: resource DLLs (SetResourceInstance), the module's lock count, COM registration.
#pragma once

#include <windows.h>

class CAtlBaseModule {
public:
    // Asked each time rather than stored at static initialisation, so that the order in which
    // static objects are built cannot matter.
    static HINSTANCE GetModuleInstance() { return ::GetModuleHandleW(nullptr); }
    static HINSTANCE GetResourceInstance() { return ::GetModuleHandleW(nullptr); }
};

inline CAtlBaseModule _AtlBaseModule;
