// The thread's identifier: the kernel's id of the thread, which shares one space with the processes'
// ids, as Windows' thread ids do.
#include <unistd.h>

#include "winbase.h"

DWORD WINAPI GetCurrentThreadId() {
    return static_cast<DWORD>(gettid());
}
