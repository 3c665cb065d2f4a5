#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes one line to the platform's debug channel: the debugger on Windows, standard error
// elsewhere. Only the request sender's challenge lines come here, never a password.
void DebugOutput(const std::string& line);

// The line with every C0 and C1 control byte and DEL written as \xHH: the lines carry texts from
// the network, and standard error is often a terminal that would obey escape sequences.
std::string TerminalSafe(std::string_view line);

}  // namespace platform
