#pragma once

#include <optional>
#include <string>
#include <string_view>

// The checks Apply makes on the configure form's fields before a configure request goes out.
namespace core::configure_input {

// Why the trimmed port cannot be sent, or none: a number from 1 to 65535 as StrToInt reads it.
std::optional<std::string> PortProblem(std::string_view port);
// Why the trimmed IP address cannot be sent, or none: a dotted quad.
std::optional<std::string> IpProblem(std::string_view ip);

// The message for a field, named by its label without the colon, that holds a character without
// a Latin-1 byte: the protocol carries one byte per character.
std::string UnsendableField(std::string_view fieldName);

}  // namespace core::configure_input
