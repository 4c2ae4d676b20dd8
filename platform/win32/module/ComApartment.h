// The thread's COM apartment as CoInitialize and CoUninitialize keep it; the test hook reads it.
#pragma once

namespace win32::detail {

// How many CoInitialize calls of this thread are not yet balanced by CoUninitialize.
extern thread_local int t_comApartments;

} // namespace win32::detail
