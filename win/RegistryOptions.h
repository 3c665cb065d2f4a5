#pragma once

namespace win {

// The system-wide PowerOff option (a non-zero DWORD) of the appliance software's key under
// HKEY_LOCAL_MACHINE; a missing key or value, another type or any read error mean false.
bool ReadPowerOffOption();

}  // namespace win
