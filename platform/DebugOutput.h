#pragma once

#include <string>

namespace platform {

// Writes one line to the platform's debug channel: the debugger on Windows, standard error
// elsewhere. Only the request sender's challenge lines come here, never a password.
void DebugOutput(const std::string& line);

}  // namespace platform
