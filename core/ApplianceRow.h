#pragma once

#include <array>
#include <string>
#include <string_view>

// One appliance as the table lists it: the texts of its cells, kept as the bytes they arrived as.
namespace core {

enum Column {
    Mac,
    ConfigPort,
    ConfigIP,
    ConfigMask,
    Gateway,
    ServerRef,
    SecureConfig,
    Interface  // the card the last discovery reply arrived on
};
inline constexpr int kColumnCount = 8;

using ApplianceRow = std::array<std::string, kColumnCount>;

// The column titles, in column order.
inline constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    "MAC Address", "Config Port", "IP Address",    "Net Mask",
    "Gateway",     "ServerRef",   "Secure Config", "Interface"};

}  // namespace core
