// Test hook: the calling thread's COM apartment, which Windows does not report.
#pragma once

namespace win32::detail {

// How many CoInitialize calls of this thread are not yet balanced by CoUninitialize.
int ComApartmentCount();

} // namespace win32::detail
