#pragma once

#include <string>
#include <string_view>

// The Windows API edge: the core's bytes are Latin-1, so each byte is the UTF-16 unit of the same
// value and every byte 0..255 passes unchanged.
namespace win {

std::wstring WideFromLatin1(std::string_view bytes);

}  // namespace win
