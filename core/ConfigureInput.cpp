/*
 * Checks the configure form's fields: each check returns none when its field can be sent, else the
 * reason to show.
 */
#include "core/ConfigureInput.h"

#include "base/AddressText.h"
#include "base/NumberText.h"

namespace core::configure_input {

std::optional<std::string> PortProblem(std::string_view port) {
    const std::optional<std::int32_t> number = base::StrToInt(port);
    if (!number) {
        return "Port must be numeric";
    }
    // The range test comes after the numeric one, so "0" or "70000" get the range message.
    if (*number < 1 || *number > 65535) {
        return "Port must be in range 1-65535";
    }
    return std::nullopt;
}

std::optional<std::string> IpProblem(std::string_view ip) {
    if (!base::IsValidIPAddress(ip)) {
        return "Invalid IP Address";
    }
    return std::nullopt;
}

std::string UnsendableField(std::string_view fieldName) {
    return std::string(fieldName) + " holds characters outside Latin-1, which cannot be sent";
}

}  // namespace core::configure_input
