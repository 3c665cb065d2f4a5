#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;

// Four runs of decimal digits joined by single dots, each at most 255; host byte order.
std::optional<std::uint32_t> ParseDottedQuad(std::string_view text);
std::string FormatDottedQuad(std::uint32_t address);

// "LOCALHOST" in any letter case, then a dotted quad, then a host-name lookup (first IPv4
// address). A failed lookup raises std::runtime_error with the socket error message.
std::uint32_t ResolveIPv4(const std::string& host);

}  // namespace net
