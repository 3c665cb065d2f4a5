/*
 * Converts between dotted IPv4 text and 32-bit values, and prefix lengths to masks. Parsing reads
 * exactly four dot-separated decimal runs, shifting each into the value so the first ends in the
 * top byte. Formatting writes the bytes back from the top.
 */
#include "base/AddressText.h"

#include <algorithm>

#include "base/NumberText.h"

namespace base {

std::string PrefixToMask(std::string_view text) {
    const std::optional<std::int32_t> prefix = StrToInt(text);
    if (!prefix || *prefix < 4 || *prefix > 31) {
        return std::string(text);
    }
    return FormatIPAddress(~std::uint32_t{0} << (32 - *prefix));
}

std::optional<std::uint32_t> ParseIPAddress(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const auto digits =
            std::find_if_not(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits == text.begin()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (auto it = text.begin(); it != digits; ++it) {
            value = value * 10 + static_cast<std::uint32_t>(*it - '0');
            // Checked at each digit, so a long run of digits fails early. Leading zeros pass, so
            // "010" gives 10.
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

std::string FormatIPAddress(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty()) {
            text += '.';
        }
        text += std::to_string((address >> shift) & 0xFFu);
    }
    return text;
}

bool IsValidIPAddress(std::string_view text) {
    return ParseIPAddress(text).has_value();
}

}  // namespace base
