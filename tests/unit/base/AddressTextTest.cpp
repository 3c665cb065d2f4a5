/*
 * Checks the dotted-quad helpers of base/AddressText: PrefixToMask, which turns a prefix length
 * into a mask text; IsValidIPAddress and ParseIPAddress, which must agree on which texts are
 * strict four-part addresses; ParseIPAddress's 32-bit value, whose first number is the top byte;
 * and FormatIPAddress, which writes a value back as four decimals. Each table test runs every case
 * under SCOPED_TRACE, so a failure names its input.
 */
#include "base/AddressText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using base::IsValidIPAddress;
using base::ParseIPAddress;
using base::PrefixToMask;

// A text becomes a mask only when it reads as a whole number from 4 to 31. A leading blank, a plus
// sign and $ or 0x hexadecimal are all accepted, so "0x1F" is 31 and gives 255.255.255.254.
// Anything else comes back unchanged: a trailing blank, 32, 3, a negative number, an existing
// mask, or "$FFFFFFFF".
TEST(PrefixToMaskTest, ConvertsPrefixLengthsFrom4To31AndPassesAnythingElse) {
    const struct {
        std::string text;
        std::string sent;
    } cases[] = {
        {"24", "255.255.255.0"},
        {"20", "255.255.240.0"},
        {"4", "240.0.0.0"},
        {"5", "248.0.0.0"},
        {"31", "255.255.255.254"},
        {" 24", "255.255.255.0"},
        {"+8", "255.0.0.0"},
        {"$18", "255.255.255.0"},
        {"0x1F", "255.255.255.254"},
        {"24 ", "24 "},
        {"32", "32"},
        {"3", "3"},
        {"0", "0"},
        {"-24", "-24"},
        {"", ""},
        {"255.255.0.0", "255.255.0.0"},
        {"abc", "abc"},
        {"$FFFFFFFF", "$FFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(PrefixToMask(c.text), c.sent);
    }
}

// The rule is exactly four runs of decimal digits joined by single dots, each run at most 255,
// with leading zeros allowed. No sign, blank, empty run or trailing dot is accepted.
TEST(IsValidIPAddressTest, AcceptsExactlyFourDottedRunsUpTo255) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"10.0.0.1", true},
        {"255.255.255.255", true},
        {"0.0.0.0", true},
        {"010.001.000.255", true},
        {"1.2.3", false},
        {"1.2.3.4.", false},
        {"1.2.3.4.5", false},
        {".1.2.3.4", false},
        {"1..2.3", false},
        {"1.2..3.4", false},
        {"256.1.1.1", false},
        {"1.1.1.256", false},
        {"99999999999.1.1.1", false},  // beyond the integer conversion
        {"1.2.3.a", false},
        {"-1.2.3.4", false},
        {"+1.2.3.4", false},
        {"1.2. 3.4", false},
        {" 1.2.3.4", false},
        {"1.2.3.4 ", false},
        {"", false},
        {".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(IsValidIPAddress(c.text), c.valid);
        // ParseIPAddress must give a value exactly when IsValidIPAddress accepts the text, so the
        // two cannot drift apart.
        EXPECT_EQ(ParseIPAddress(c.text).has_value(), c.valid);
    }
}

TEST(ParseIPAddressTest, GivesTheNumericValueWhateverTheLeadingZeros) {
    EXPECT_EQ(ParseIPAddress("10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(ParseIPAddress("010.000.0.01"), 0x0A000001u);
    EXPECT_EQ(ParseIPAddress("192.168.10.77"), 0xC0A80A4Du);
    EXPECT_EQ(ParseIPAddress("255.255.255.255"), 0xFFFFFFFFu);
}

namespace {

// The text paired with its expected value, with nullopt where the text must be rejected.
struct QuadCase {
    std::string_view text;
    std::optional<std::uint32_t> address;
};

// Beyond the validity rules, short forms such as "127.1", hexadecimal runs such as "0x7f" and host
// names all give no value. "001.02.0003.4" gives 0x01020304, because zero-padded runs of any
// length still count.
TEST(ParseIPAddressTest, GivesTheValueOfStrictDottedQuadsOnly) {
    const QuadCase cases[] = {
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF},
        {"127.0.0.1", 0x7F000001},
        {"192.168.10.254", 0xC0A80AFE},
        {"001.02.0003.4", 0x01020304},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.99999999999", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"127.1", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIPAddress(c.text), c.address);
    }
}

// The top byte comes first: 0x0A00FF01 splits into 0A 00 FF 01, which gives 10.0.255.1.
TEST(FormatIPAddressTest, FormatsFourDecimalNumbers) {
    EXPECT_EQ(base::FormatIPAddress(0), "0.0.0.0");
    EXPECT_EQ(base::FormatIPAddress(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(base::FormatIPAddress(0x0A00FF01), "10.0.255.1");
}

}  // namespace
