#pragma once

#include <string>
#include <string_view>

namespace protocol {

// A prefix length from 4 to 31 becomes the dotted mask ("24" -> "255.255.255.0"); any other
// text comes back unchanged.
std::string PrefixToMask(std::string_view text);

// Four non-empty runs of decimal digits joined by single dots, each at most 255, nothing else.
bool IsValidIPAddress(std::string_view text);

}  // namespace protocol
