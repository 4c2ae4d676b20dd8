// COM start-up as the program's callers can observe it: the apartment count of the thread.
// Offers: CoInitialize (S_OK for the first call on a thread, S_FALSE for each further one),
// CoUninitialize (one call per successful CoInitialize).
// Leaves out: objects, interfaces, marshalling and every other apartment model.
#pragma once

#include "windef.h"

HRESULT WINAPI CoInitialize(LPVOID pvReserved);
void WINAPI CoUninitialize();

namespace win32::detail {
// How many CoInitialize calls of this thread are not yet balanced by CoUninitialize.
int ComApartmentCount();
} // namespace win32::detail
