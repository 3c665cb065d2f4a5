#pragma once

#include <optional>
#include <string>
#include <vector>

namespace net {

// This host's IPv4 interface addresses as dotted-decimal texts; no value when the lookup fails.
std::optional<std::vector<std::string>> LocalIPv4Addresses();

}  // namespace net
