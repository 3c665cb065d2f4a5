#pragma once

#include <string>
#include <string_view>

// UTF-8 (the core's settings and file paths) and the system's wide text, both ways.
namespace win {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace win
