/*
 * Converts prefix lengths to dotted masks and checks dotted-quad IPv4 text, both by plain digit
 * arithmetic.
 */
#include "protocol/AddressText.h"

#include "protocol/NumberText.h"

namespace protocol {

std::string PrefixToMask(std::string_view text) {
    const std::optional<std::int32_t> prefix = StrToInt(text);
    if (!prefix || *prefix < 4 || *prefix > 31) {
        return std::string(text);
    }
    // For prefix 24, all ones shifted left by 8 gives 0xFFFFFF00. The range 4 to 31 keeps the
    // shift between 1 and 28, so it never shifts by 32.
    const std::uint32_t mask = ~std::uint32_t{0} << (32 - *prefix);
    std::string dotted;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!dotted.empty()) {
            dotted += '.';
        }
        dotted += std::to_string((mask >> shift) & 0xFFu);
    }
    return dotted;
}

std::optional<std::uint32_t> ParseIPAddress(std::string_view text) {
    const std::string extended = std::string(text) + '.';
    std::string group;
    int dots = 0;
    std::uint32_t address = 0;
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const char c = extended[i];
        if (c >= '0' && c <= '9') {
            group += c;
            continue;
        }
        // Any character other than a digit or a dot rejects the text, and so does a fifth dot.
        if (c != '.' || ++dots > 4) {
            return std::nullopt;
        }
        const std::optional<std::int32_t> part = StrToInt(group);
        if (!part || *part > 255) {
            return std::nullopt;
        }
        address = (address << 8) | static_cast<std::uint32_t>(*part);
        // Success comes only at the fourth dot, and only if it is the appended one. Text with
        // fewer groups falls through to nullopt.
        if (dots == 4 && i + 1 == extended.size()) {
            return address;
        }
        group.clear();
    }
    return std::nullopt;
}

bool IsValidIPAddress(std::string_view text) {
    return ParseIPAddress(text).has_value();
}

}  // namespace protocol
