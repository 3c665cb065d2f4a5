#pragma once

namespace platform {

// The one read-only option under the appliance software's key: true when "PowerOff" holds a
// non-zero 32-bit integer. A missing key or value, another type, or any read error gives false.
bool ReadPowerOffOption();

}  // namespace platform
