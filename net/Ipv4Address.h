#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;

// "LOCALHOST" in any letter case, then a dotted quad, then a host-name lookup (first IPv4
// address). A failed lookup raises std::runtime_error with the socket error message.
std::uint32_t ResolveIPv4(const std::string& host);

}  // namespace net
