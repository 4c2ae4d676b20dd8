// <shlwapi.h>: the shell's helper that makes a stream over bytes in memory.
// Offers: SHCreateMemStream (a stream over its own copy of the bytes; NULL when there is no memory).
// Leaves out: the rest of the shell's light-weight utilities (paths, strings, the registry).
#pragma once

#include "objbase.h"
#include "windef.h"

IStream* WINAPI SHCreateMemStream(const BYTE* pInit, UINT cbInit);
