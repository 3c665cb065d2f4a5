#pragma once

#include <string>
#include <string_view>

// The text of the standard error box: an error's message with "." appended when its last
// character's code is above that of ".".
namespace core::error_box {

bool WantsClosingPeriod(unsigned lastCharacterCode);
std::string Text(std::string_view message);

}  // namespace core::error_box
