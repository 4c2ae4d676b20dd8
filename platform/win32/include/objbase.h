// COM start-up as the program's callers can observe it.
// Offers: CoInitialize (S_OK for the first call on a thread, S_FALSE for each further one),
// CoUninitialize (one call per successful CoInitialize), and IStream as far as a picture decoder reads
// one (AddRef, Release, Read).
// Leaves out: objects, QueryInterface and the other interfaces, the rest of IStream (Seek, Write, Stat,
// Clone, ...), marshalling and every other apartment model.
#pragma once

#include "windef.h"

#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009)

// A stream of bytes; made by SHCreateMemStream (shlwapi.h), ended by its last Release.
struct IStream {
    virtual ULONG WINAPI AddRef() = 0;
    virtual ULONG WINAPI Release() = 0;
    // Copies up to cb bytes to pv and says how many in *pcbRead (when given): S_OK when that is all
    // of cb, S_FALSE when the stream ended first.
    virtual HRESULT WINAPI Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;

protected:
    ~IStream() = default;
};

HRESULT WINAPI CoInitialize(LPVOID pvReserved);
void WINAPI CoUninitialize();
