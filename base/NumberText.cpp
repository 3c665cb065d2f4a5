/*
 * Parses integer text much as the classic conversion does: leading blanks are skipped, then
 * hexadecimal follows a "0x", "$" or "x" prefix, and anything else is read as signed decimal.
 * Digits checks every character and stops as soon as the value passes its limit, so overlong input
 * fails instead of wrapping. Trim is separate and treats every byte up to the space as blank.
 */
#include "base/NumberText.h"

#include <limits>

#include "base/AsciiText.h"
namespace base {

namespace {

std::optional<unsigned> DigitValue(char c, unsigned base) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) {
        return std::nullopt;
    }
    return static_cast<unsigned>(digit);
}

// At least one digit, every character a digit, and the value no greater than `limit`.
std::optional<std::uint64_t> Digits(std::string_view text, unsigned base, std::uint64_t limit) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const std::optional<unsigned> digit = DigitValue(c, base);
        if (!digit) {
            return std::nullopt;
        }
        value = value * base + *digit;
        // The value never exceeds 2^32-1 before the next step, so value*base+digit stays well
        // within 64 bits.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int32_t> Hexadecimal(std::string_view digits) {
    const std::optional<std::uint64_t> bits =
        Digits(digits, 16, std::numeric_limits<std::uint32_t>::max());
    if (!bits) {
        return std::nullopt;
    }
    // The 32 bits are reinterpreted as signed: "FFFFFFFF" gives -1 and "80000000" gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
}

std::optional<std::int32_t> Decimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    const std::uint64_t magnitudeLimit =
        negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    const std::optional<std::uint64_t> magnitude = Digits(text, 10, magnitudeLimit);
    if (!magnitude) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    // Negated in 64 bits before narrowing, so -2^31 is representable.
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> StrToInt(std::string_view text) {
    // Only the blank itself is skipped, as the classic conversion does; a tab is not.
    const std::size_t first = text.find_first_not_of(' ');
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    // A sign before a hex prefix is not accepted: "-0x10" goes to Decimal, which fails at 'x'.
    // "0x" alone gives no value.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return Hexadecimal(text.substr(2));
    }
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return Hexadecimal(text.substr(1));
    }
    return Decimal(text);
}

std::string_view Trim(std::string_view text) {
    // Every control byte counts as blank here, including tab and newline, unlike StrToInt.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace base
