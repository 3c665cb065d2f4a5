#pragma once

#include <windows.h>

#include <string>

namespace win {

// The standard error box: the application title, an error icon, OK, and the message with "."
// appended when it ends in a character above ".". The message is Latin-1, or wide text where it
// holds a path of the system's.
void ShowError(HWND owner, const std::string& message);
void ShowError(HWND owner, const std::wstring& message);

}  // namespace win
