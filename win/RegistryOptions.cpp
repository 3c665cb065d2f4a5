/*
 * Reads one machine-wide flag from the registry, opening the key read-only and closing it before
 * the result is judged.
 */
#include "win/RegistryOptions.h"

#include <windows.h>

namespace win {

bool ReadPowerOffOption() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorradine\\TolvarinProxyServer", 0, KEY_READ,
                      &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG status =
        RegQueryValueExW(key, L"PowerOff", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // All four checks must pass. For example, a REG_BINARY value of four non-zero bytes still
    // reads as false, because its type is not REG_DWORD.
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value != 0;
}

}  // namespace win
