/*
 * Checks StrToInt, which reads a whole 32-bit signed number from a text or gives nullopt, and
 * Trim, which strips control codes and blanks from both ends of a text.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using base::StrToInt;
using base::Trim;

namespace {

// The two ends of the signed range, expected for the largest decimal texts accepted and for the
// hexadecimal bit patterns $FFFFFFFF and $80000000.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

// Accepted forms are leading spaces followed either by an optional sign and decimal digits, or by
// a $, x, X, 0x or 0X prefix and hexadecimal digits with no sign. The whole rest of the text must
// be used. Decimal must fit the signed range, so 2147483648 fails. Hexadecimal may have at most 32
// significant bits, read as the bits of a signed value, so $FFFFFFFF gives -1 and $100000000
// fails.
TEST(StrToIntTest, AcceptsOnlyWholeDecimalOrHexadecimalTexts) {
    const struct {
        std::string text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"24", 24},
        {"+24", 24},
        {"-24", -24},
        {"0010", 10},
        {"  24", 24},  // leading blanks are skipped
        {" -5", -5},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"$18", 24},
        {"x18", 24},
        {"X18", 24},
        {"0x18", 24},
        {"0X18", 24},
        {"$ff", 255},
        {"$fF", 255},
        {"$000000001", 1},  // leading zeros do not count against 32 bits
        {"$FFFFFFFF", -1},  // hexadecimal is taken as the bits of a signed value
        {"$80000000", kMin},
        {" $10", 16},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"24 ", std::nullopt},   // nothing may follow, not even a blank
        {"\t24", std::nullopt},  // only the blank is skipped
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"--5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-$10", std::nullopt},  // no sign in front of hexadecimal
        {"+0x10", std::nullopt},
        {"$G", std::nullopt},
        {"1a", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"0x 1", std::nullopt},
        {"1.5", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // StrToInt sees the whole std::string, so the embedded NUL in the last case counts as a
        // trailing character and the text is refused rather than read as 1.
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

// Codes 0 through 32 are stripped from each end and inner ones stay. In "\0\x1F x\x20", both ends
// go and "x" is left, while 0x7F and 0xA0 survive.
TEST(TrimTest, RemovesControlCharactersAndBlanksFromBothEnds) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {" 27374 ", "27374"},
        {"\t a b \r\n", "a b"},
        {std::string("\0\x1F x\x20", 5), "x"},
        {"\x7F"
         "a\xA0",
         "\x7F"
         "a\xA0"},  // codes above 32 stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trimmed);
        EXPECT_EQ(Trim(c.text), c.trimmed);
    }
}
