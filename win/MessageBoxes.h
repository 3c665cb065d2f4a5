#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The program's message boxes, each with the application title as its caption. Texts are bytes,
// shown as Latin-1.
namespace win {

// The standard error box: an error icon, OK, and the message with "." appended when it ends in a
// character above ".".
// The message is Latin-1, or wide text where it holds a path of the system's.
void ShowError(HWND owner, const std::string& message);
void ShowError(HWND owner, const std::wstring& message);
// No icon, OK: rejected input, a missing selection.
void ShowPlain(HWND owner, std::string_view text);
// A warning with OK.
void ShowWarning(HWND owner, std::string_view text);
// A warning with OK and Cancel; true for OK.
bool ConfirmWarning(HWND owner, std::string_view text);

}  // namespace win
