/*
 * Checks the Configure form's input rules and the error box text. Ports must parse as numbers from
 * 1 to 65535, IPs must be dotted quads, and an unsendable field is named in its message. An error
 * message gets a closing period only when its last character sorts above '.'.
 */
#include "core/ConfigureInput.h"
#include "core/ErrorBoxText.h"

#include <gtest/gtest.h>

namespace {

// Hex spellings pass, while a leading minus sign fails. A digit string too long to parse counts as
// not numeric rather than out of range, as 99999999999 shows.
TEST(ConfigureInputTest, PortIsANumberFrom1To65535) {
    const struct {
        const char* port;
        const char* problem;  // nullptr: accepted
    } cases[] = {
        {"1", nullptr},
        {"65535", nullptr},
        {"0x6AE6", nullptr},
        {"$50", nullptr},
        {"0", "Port must be in range 1-65535"},
        {"65536", "Port must be in range 1-65535"},
        {"-80", "Port must be in range 1-65535"},
        {"", "Port must be numeric"},
        {"80a", "Port must be numeric"},
        {"99999999999", "Port must be numeric"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        const std::optional<std::string> problem = core::configure_input::PortProblem(c.port);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, std::nullopt);
        } else {
            EXPECT_EQ(problem, c.problem);
        }
    }
}

TEST(ConfigureInputTest, IpIsADottedQuad) {
    EXPECT_EQ(core::configure_input::IpProblem("192.168.10.20"), std::nullopt);
    // A trailing space alone rejects an address, so no trimming happens before the check.
    for (const char* ip : {"", "192.168.10", "192.168.10.256", "qbx.example", "1.2.3.4 "}) {
        SCOPED_TRACE(ip);
        EXPECT_EQ(core::configure_input::IpProblem(ip), "Invalid IP Address");
    }
}

TEST(ConfigureInputTest, UnsendableFieldNamesTheField) {
    EXPECT_EQ(core::configure_input::UnsendableField("Server Ref"),
              "Server Ref holds characters outside Latin-1, which cannot be sent");
}

// The test compares character values: '/', digits and letters follow '.', so they get the period.
// '-' and ')' precede '.', so they don't. The empty string stays empty.
TEST(ErrorBoxTextTest, AppendsAPeriodOnlyAfterCharactersAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Access denied", "Access denied."},
        {"Network is unreachable.", "Network is unreachable."},
        {"", ""},
        {"Code 42", "Code 42."},
        {"Path /", "Path /."},     // '/' follows '.'
        {"Range 1-", "Range 1-"},  // '-' precedes '.'
        {"(timeout)", "(timeout)"},
        {"caf\xe9", "caf\xe9."},  // above 127: a byte, not a negative char
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(core::error_box::Text(c.message), c.shown);
    }
}

}  // namespace
