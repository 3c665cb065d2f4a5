/*
 * Counts this process's open handles through GetProcessHandleCount, for leak checks.
 */
#include <windows.h>

#include "ProcessSupport.h"

int OpenDescriptorCount() {
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
}
