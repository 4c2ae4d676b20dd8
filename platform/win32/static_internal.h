// The "Static" text control.
#pragma once

namespace win32::detail {

void RegisterStaticClass();

} // namespace win32::detail
