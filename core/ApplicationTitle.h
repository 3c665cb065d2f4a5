#pragma once

namespace core {

// The title of the application, its main window and every error and message box.
inline constexpr const char* kApplicationTitle = "Tolvarin Vantriel Discovery";

}  // namespace core
