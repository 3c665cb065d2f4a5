#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/Settings.h"

namespace win {

class ApplianceTable;

// Export: the rows the table shows, in its order, saved as CSV or JSON.
namespace export_command {

// Writes `bytes` to a temporary file beside `path` and moves it over `path`, so that a failure
// leaves no half file. The system's reason on failure.
std::optional<std::wstring> Save(const std::wstring& path, const std::string& bytes);

// Asks for the file with the system's save dialog (its type picks the format), proposing a dated
// name in the folder of the last export, saves, and shows a failure in an error box.
void Run(HWND owner, const ApplianceTable& table, core::Settings& settings);

}  // namespace export_command

}  // namespace win
