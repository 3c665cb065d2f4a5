#include "net/Ipv4Address.h"

#include <algorithm>
#include <cctype>

#include "net/SocketApi.h"
#include "net/SocketError.h"

namespace net {

namespace {

bool IsLocalhost(std::string_view text) {
    constexpr std::string_view kLocalhost = "localhost";
    return std::equal(
        text.begin(), text.end(), kLocalhost.begin(), kLocalhost.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::optional<std::uint32_t> ParseDottedQuad(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const auto digits = std::find_if_not(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (digits == text.begin()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (auto it = text.begin(); it != digits; ++it) {
            value = value * 10 + static_cast<std::uint32_t>(*it - '0');
            if (value > 255) {
                return std::nullopt;
            }
        }
        address = (address << 8) | value;
        text.remove_prefix(static_cast<std::size_t>(digits - text.begin()));
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

std::string FormatDottedQuad(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty()) {
            text += '.';
        }
        text += std::to_string((address >> shift) & 0xFF);
    }
    return text;
}

std::uint32_t ResolveIPv4(const std::string& host) {
    if (IsLocalhost(host)) {
        return kLoopbackAddress;
    }
    if (const auto address = ParseDottedQuad(host)) {
        return *address;
    }
    const sock::LookupResult found = sock::LookupIPv4(host);
    if (found.address) {
        return *found.address;
    }
    if (found.hostNotFound) {
        Raise(SocketErrorMessage(found.errorNumber, kHostNotFound));
    }
    RaiseSocketError(found.errorNumber);
}

}  // namespace net
