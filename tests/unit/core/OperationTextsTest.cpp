/*
 * Tests the texts built for an operation. The Configure caption and the confirmation both name the
 * appliance and show its server reference trimmed. The console URL is made only when its host and
 * port would reach the browser unchanged.
 */
#include "core/OperationTexts.h"

#include <gtest/gtest.h>

namespace {

using core::operation_texts::ConfigureCaption;
using core::operation_texts::Confirmation;
using core::operation_texts::ConsoleUrl;

// Spaces, tabs and the \x01 control character are trimmed from the ends of the reference. Markup
// and bytes above 127 pass through untouched.
TEST(OperationTextsTest, CaptionAndConfirmationNameTheApplianceAndItsTrimmedReference) {
    const struct {
        const char* serverRef;
        const char* caption;
        const char* confirmation;
    } cases[] = {
        {"", "Configure - 02-00", "Reboot 02-00\r\nbreak"},
        {"lab", "Configure - 02-00 [lab]", "Reboot 02-00 [lab]\r\nbreak"},
        {" \t lab 1\x01 ", "Configure - 02-00 [lab 1]", "Reboot 02-00 [lab 1]\r\nbreak"},
        // Blank: the caption leaves it out, the confirmation tests the untrimmed text.
        {"  ", "Configure - 02-00", "Reboot 02-00 []\r\nbreak"},
        {"caf\xe9 <b>", "Configure - 02-00 [caf\xe9 <b>]", "Reboot 02-00 [caf\xe9 <b>]\r\nbreak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverRef);
        EXPECT_EQ(ConfigureCaption("02-00", c.serverRef), c.caption);
        EXPECT_EQ(Confirmation("Reboot ", "02-00", c.serverRef, "break"), c.confirmation);
    }
}

// The scheme is https only for exactly Yes; yes and empty both give http. Leading zeros are
// dropped when the port has at most five characters, so 00080 gives 80 while 000080 fails. A sign
// or a leading space also fails.
TEST(OperationTextsTest, ConsoleUrlOnlyForAPlainHostAndPort) {
    const struct {
        const char* ip;
        const char* port;
        const char* secure;
        const char* url;  // nullptr: no URL
    } cases[] = {
        {"192.168.10.20", "27374", "Yes", "https://192.168.10.20:27374"},
        {"192.168.10.20", "80", "yes", "http://192.168.10.20:80"},
        {"192.168.10.20", "80", "", "http://192.168.10.20:80"},
        {"192.168.10.20", "00080", "No", "http://192.168.10.20:80"},
        {"qbx-7.example", "65535", "Yes", "https://qbx-7.example:65535"},
        {"192.168.10.20", "1", "", "http://192.168.10.20:1"},
        {"192.168.10.20", "0", "", nullptr},
        {"192.168.10.20", "65536", "", nullptr},
        {"192.168.10.20", "+80", "", nullptr},
        {"192.168.10.20", " 80", "", nullptr},
        {"192.168.10.20", "000080", "", nullptr},
        {"192.168.10.20", "", "", nullptr},
        {"", "80", "", nullptr},
        {"evil.example@192.168.10.20", "80", "", nullptr},
        {"192.168.10.20/x?y", "80", "", nullptr},
        {"192.168.10.20:81", "80", "", nullptr},
        {"192.168.10.20 ", "80", "", nullptr},
        {"QBX.example", "80", "", nullptr},
        {"%31%30.0.0.1", "80", "", nullptr},
        // Addresses a URL would rewrite: another host than the cell shows.
        {"010.0.0.1", "80", "", nullptr},
        {"127.1", "80", "", nullptr},
        {"0x7f.0.0.1", "80", "", nullptr},
        {"2130706433", "80", "", nullptr},
    };
    for (const auto& c : cases) {
        // The trace names all three inputs so a failing row can be found.
        SCOPED_TRACE(testing::Message() << c.ip << " : " << c.port << " : " << c.secure);
        const std::optional<std::string> url = ConsoleUrl(c.ip, c.port, c.secure);
        if (c.url == nullptr) {
            EXPECT_EQ(url, std::nullopt);
        } else {
            EXPECT_EQ(url, c.url);
        }
    }
}

}  // namespace
