#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A prefix length from 4 to 31 becomes the dotted mask ("24" -> "255.255.255.0"); any other
// text comes back unchanged.
std::string PrefixToMask(std::string_view text);

// Four non-empty runs of decimal digits joined by single dots, each at most 255, nothing else.
bool IsValidIPAddress(std::string_view text);

// The address that IsValidIPAddress accepts, as a 32-bit value (first number in the top byte);
// no value for any text that it rejects. "010.0.0.1" and "10.0.0.1" give the same value.
std::optional<std::uint32_t> ParseIPAddress(std::string_view text);
// Four decimal numbers joined by dots, first number from the top byte.
std::string FormatIPAddress(std::uint32_t address);

}  // namespace base
