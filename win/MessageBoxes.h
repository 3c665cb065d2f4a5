#pragma once

#include <windows.h>

#include <string>

namespace win {

// The standard error box: the application title, an error icon, OK, and the message with "."
// appended when it ends in a character above ".".
void ShowError(HWND owner, const std::string& message);

}  // namespace win
