#pragma once

#include <string>
#include <string_view>

namespace sim {

// Decodes "\xHH" (any byte, two hexadecimal digits) and "\\" (one backslash); every other
// character stands for itself. Raises std::runtime_error on a broken escape.
std::string DecodeEscapes(std::string_view text);

}  // namespace sim
