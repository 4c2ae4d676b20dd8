// Class look-up for window creation.
#pragma once

#include <memory>

#include "win32/window_internal.h"

namespace win32::detail {

// By name (case-insensitive) or by atom (MAKEINTATOM); null when not registered.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name);

} // namespace win32::detail
