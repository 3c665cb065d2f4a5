#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// Strict integer conversion shared by the port check and the prefix-length test: leading blanks
// are skipped, then either an optional sign and decimal digits that fit a signed 32-bit integer,
// or "$", "x", "X", "0x" or "0X" and hexadecimal digits that fit 32 bits (taken as the signed
// value with the same bits). Nothing may follow. Anything else gives no value.
std::optional<std::int32_t> StrToInt(std::string_view text);

// Removes every character with a code from 0 to 32 from both ends.
std::string_view Trim(std::string_view text);

}  // namespace base
