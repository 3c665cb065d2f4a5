// The simulator is the peer that the system tests trust, so its side of the protocol is pinned
// here: replies byte for byte, the token check and the challenges it hands out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Appliance.h"
#include "ChallengeSource.h"
#include "DatagramLog.h"
#include "EscapedText.h"
#include "RequestHandler.h"
#include "SimOptions.h"
#include "protocol/PasswordDigest.h"

namespace sim {
namespace {

using Replies = std::vector<std::string>;

constexpr std::uint32_t kSeed = 99;
constexpr const char* kClientIp = "10.77.0.2";
// Appliance lines in ParseAppliance's field order: MAC, IP, server reference, port, secure flag,
// mask, gateway and, for the guarded one only, an eighth field holding its password "pw".
constexpr const char* kOpen = "02-00-00-00-00-0A 10.0.0.10 open-1 80 0 255.0.0.0 10.0.0.1";
constexpr const char* kGuarded = "02-00-00-00-00-0B 10.0.0.11 guard-1 443 1 255.0.0.0 10.0.0.1 pw";

// Builds the token a request carries: the challenge digested with the transformed password, behind
// the fixed prefix, so tests can make right and wrong tokens for any challenge.
std::string Token(const std::string& challenge, const std::string& password) {
    return "TARANTULA=" +
           protocol::ChallengeDigest(challenge, protocol::TransformPassword(password));
}

class RequestHandlerTest : public ::testing::Test {
protected:
    // Keep mode and no extras are what most tests run against; the subclasses below pass other
    // modes or extras through these parameters.
    explicit RequestHandlerTest(AcceptChallenge accept = AcceptChallenge::Keep,
                                DiscoveryExtras extras = {})
        : handler_({ParseAppliance(kOpen), ParseAppliance(kGuarded)}, ChallengeSource(kSeed),
                   accept, std::move(extras)) {}

    // Every request appears to come from kClientIp, which each refusal echoes back in its client
    // IP field.
    Replies Handle(const std::string& request) { return handler_.Handle(request, kClientIp); }
    // The challenges the handler draws, in order: the first one at start for the guarded
    // appliance, then one per refusal (and per acceptance in the fresh mode).
    std::string Challenge(int n) {
        // A fresh source with the handler's seed replays its draws, so Challenge(n) is the (n+1)th
        // draw: Challenge(0) the first, Challenge(3) the fourth.
        ChallengeSource source(kSeed);
        std::string challenge;
        for (int i = 0; i <= n; ++i) {
            challenge = source.Next();
        }
        return challenge;
    }

    RequestHandler handler_;
};

// Replies come in appliance order with every field closed by "%%%"; the secure flag is 0 for the
// open appliance and 1 for the guarded one.
TEST_F(RequestHandlerTest, DiscoveryGetsOneResponsePerAppliance) {
    EXPECT_EQ(Handle("DISCOVER REQUEST%%%"),
              (Replies{"DISCOVER RESPONSE%%%02-00-00-00-00-0A%%%10.0.0.10%%%open-1%%%80%%%0%%%"
                       "255.0.0.0%%%10.0.0.1%%%",
                       "DISCOVER RESPONSE%%%02-00-00-00-00-0B%%%10.0.0.11%%%guard-1%%%443%%%1%%%"
                       "255.0.0.0%%%10.0.0.1%%%"}));
}

// Each datagram has a missing or lower-case marker, is a reply rather than a request, names no MAC
// or an unknown one, or is a configure without its gateway field; none may get a reply.
TEST_F(RequestHandlerTest, IgnoresWhatIsNoRequestForItsAppliances) {
    for (const char* datagram :
         {"DISCOVER REQUEST", "discover request%%%", "DISCOVER RESPONSE%%%02-00-00-00-00-0A%%%",
          "REBOOT REQUEST%%%02-00-00-00-00-FF%%%", "REBOOT REQUEST%%%", "",
          "CONFIGURE REQUEST%%%02-00-00-00-00-0A%%%10.0.0.99%%%ref%%%80%%%255.0.0.0%%%"}) {
        SCOPED_TRACE(datagram);
        EXPECT_TRUE(Handle(datagram).empty());
    }
}

// MAC matching ignores case, the accept names the MAC as configured, and an open appliance's
// challenge field stays empty.
TEST_F(RequestHandlerTest, OpenApplianceAcceptsAnyCaseOfItsMacWithEmptyChallenge) {
    EXPECT_EQ(Handle("POWEROFF REQUEST%%%02-00-00-00-00-0a%%%"),
              Replies{"DISCOVER ACCEPT%%%02-00-00-00-00-0A%%%%%%"});
}

// Challenge(0) is drawn when the handler is built, so the first refusal already hands out
// Challenge(1); a token for the superseded Challenge(0) is refused with Challenge(2), and "PW" on
// the current challenge is refused with Challenge(3), so the password check is case-sensitive.
TEST_F(RequestHandlerTest, RefusesMissingOrWrongTokenWithFreshChallengeEachTime) {
    EXPECT_EQ(Handle("REBOOT REQUEST%%%02-00-00-00-00-0B%%%"),
              Replies{"DISCOVER AUTH FAIL%%%02-00-00-00-00-0B%%%" + Challenge(1) +
                      "%%%guard-1%%%10.77.0.2%%%%%%"});
    // A token for the challenge before the current one, then one with a wrong password.
    EXPECT_EQ(Handle("REBOOT REQUEST%%%02-00-00-00-00-0B%%%" + Token(Challenge(0), "pw") + "%%%"),
              Replies{"DISCOVER AUTH FAIL%%%02-00-00-00-00-0B%%%" + Challenge(2) +
                      "%%%guard-1%%%10.77.0.2%%%%%%"});
    EXPECT_EQ(Handle("REBOOT REQUEST%%%02-00-00-00-00-0B%%%" + Token(Challenge(2), "PW") + "%%%"),
              Replies{"DISCOVER AUTH FAIL%%%02-00-00-00-00-0B%%%" + Challenge(3) +
                      "%%%guard-1%%%10.77.0.2%%%%%%"});
}

// In Keep mode an accepted token does not use up its challenge, so the very same request is
// accepted a second time with the same reply.
TEST_F(RequestHandlerTest, RightTokenIsAcceptedAndItsChallengeKept) {
    const std::string request =
        "FACTORYDEFAULTS REQUEST%%%02-00-00-00-00-0B%%%" + Token(Challenge(0), "pw") + "%%%";
    const Replies accepted{"DISCOVER ACCEPT%%%02-00-00-00-00-0B%%%" + Challenge(0) + "%%%"};
    EXPECT_EQ(Handle(request), accepted);
    EXPECT_EQ(Handle(request), accepted);
}

// Without a token the configure is refused and its last field echoed as MyTag; the token for that
// refusal's Challenge(1) is then accepted, followed by a response with the new IP, reference,
// port, mask and gateway while the secure flag stays 1.
TEST_F(RequestHandlerTest, ConfigureRemovesTokenAppliesFieldsAndEchoesTagWhenRefused) {
    const std::string fields =
        "10.0.0.99%%%new ref%%%8080%%%255.255.0.0%%%10.0.0.254%%%0ABCDEF1%%%";
    EXPECT_EQ(Handle("CONFIGURE REQUEST%%%02-00-00-00-00-0B%%%" + fields),
              Replies{"DISCOVER AUTH FAIL%%%02-00-00-00-00-0B%%%" + Challenge(1) +
                      "%%%guard-1%%%10.77.0.2%%%0ABCDEF1%%%"});
    EXPECT_EQ(Handle("CONFIGURE REQUEST%%%02-00-00-00-00-0B%%%" + Token(Challenge(1), "pw") +
                     "%%%" + fields),
              (Replies{"DISCOVER ACCEPT%%%02-00-00-00-00-0B%%%" + Challenge(1) + "%%%",
                       "DISCOVER RESPONSE%%%02-00-00-00-00-0B%%%10.0.0.99%%%new ref%%%8080%%%1%%%"
                       "255.255.0.0%%%10.0.0.254%%%"}));
}

class AcceptModeTest : public RequestHandlerTest,
                       public ::testing::WithParamInterface<AcceptChallenge> {
protected:
    // GetParam works in the constructor, so each instance builds its handler in the mode under
    // test.
    AcceptModeTest() : RequestHandlerTest(GetParam()) {}
};

// Keep names Challenge(0) again, Fresh draws Challenge(1), and Empty names none, in which case no
// follow-up request is tried; a Fresh follow-up then draws Challenge(2).
TEST_P(AcceptModeTest, AcceptNamesTheChallengeForTheNextRequest) {
    const Replies replies =
        Handle("REBOOT REQUEST%%%02-00-00-00-00-0B%%%" + Token(Challenge(0), "pw") + "%%%");
    const std::string next = GetParam() == AcceptChallenge::Keep    ? Challenge(0)
                             : GetParam() == AcceptChallenge::Fresh ? Challenge(1)
                                                                    : "";
    EXPECT_EQ(replies, Replies{"DISCOVER ACCEPT%%%02-00-00-00-00-0B%%%" + next + "%%%"});
    if (!next.empty()) {
        EXPECT_EQ(Handle("REBOOT REQUEST%%%02-00-00-00-00-0B%%%" + Token(next, "pw") + "%%%"),
                  Replies{"DISCOVER ACCEPT%%%02-00-00-00-00-0B%%%" +
                          (GetParam() == AcceptChallenge::Fresh ? Challenge(2) : next) + "%%%"});
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, AcceptModeTest,
                         ::testing::Values(AcceptChallenge::Keep, AcceptChallenge::Fresh,
                                           AcceptChallenge::Empty));

class DiscoveryExtrasTest : public RequestHandlerTest {
protected:
    // The literal converts to std::string at its NUL, so the first extra is "BAD"; 150 is the
    // length the second extra is padded to.
    DiscoveryExtrasTest()
        : RequestHandlerTest(AcceptChallenge::Keep, DiscoveryExtras{{"BAD\x00"}, 150}) {}
};

TEST_F(DiscoveryExtrasTest, ExtrasPrecedeTheResponses) {
    const Replies replies = Handle("DISCOVER REQUEST%%%");
    // Two extras and then the two responses: the second extra is the response after it, padded
    // with 'X' up to 150 bytes.
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0], "BAD");
    EXPECT_EQ(replies[1].size(), 150u);
    EXPECT_EQ(replies[1], replies[2] + std::string(150 - replies[2].size(), 'X'));
}

TEST(ApplianceSimTexts, EscapesRoundTripEveryByte) {
    std::string all;
    // All 256 byte values, each escaped as \x with two hex digits, must decode back unchanged.
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    std::string escaped;
    for (const char c : all) {
        escaped += "\\x" + HexText(std::string(1, c));
    }
    EXPECT_EQ(DecodeEscapes(escaped), all);
    // A doubled backslash decodes to one; a \x with a single digit and an escape letter other than
    // x both throw.
    EXPECT_EQ(DecodeEscapes(R"(a\\b\x41)"), "a\\bA");
    EXPECT_THROW(DecodeEscapes(R"(\x4)"), std::runtime_error);
    EXPECT_THROW(DecodeEscapes(R"(\n)"), std::runtime_error);
    EXPECT_EQ(JsonEscape(std::string("a\"\\\x00\r~\x7f\x80\xff", 9)),
              R"(a\"\\\u0000\u000d~\u007f\u0080\u00ff)");
}

TEST(ApplianceSimTexts, ApplianceLineNeedsSevenOrEightFields) {
    // Fields may be split by a tab or by several spaces, "-" stands for an empty field, and
    // escapes in the password are decoded.
    const Appliance a = ParseAppliance("02-AA\t1.2.3.4 -  8443 1 255.0.0.0 - p\\x20w");
    EXPECT_EQ(a.mac, "02-AA");
    EXPECT_EQ(a.serverRef, "");
    EXPECT_EQ(a.gateway, "");
    EXPECT_EQ(a.password, "p w");
    EXPECT_THROW(ParseAppliance("02-AA 1.2.3.4 ref 80 1 255.0.0.0"), std::runtime_error);
    EXPECT_THROW(ParseAppliance("02-AA 1.2.3.4 ref 80 1 255.0.0.0 gw pw extra"),
                 std::runtime_error);
    // The second MAC differs from kOpen's only in case; parsing that line or building a handler
    // from both must throw.
    EXPECT_THROW(RequestHandler({ParseAppliance(kOpen), ParseAppliance("02-00-00-00-00-0a "
                                                                       "1 2 3 4 5 6")},
                                ChallengeSource(1), AcceptChallenge::Keep, {}),
                 std::runtime_error);
}

TEST(ApplianceSimOptions, DefaultsAndErrors) {
    // With no options the simulator uses port 27374, replies by broadcast and serves one built-in
    // appliance.
    const SimOptions defaults = ParseOptions({});
    EXPECT_EQ(defaults.port, 27374);
    EXPECT_EQ(defaults.reply, ReplyMode::Broadcast);
    ASSERT_EQ(defaults.appliances.size(), 1u);
    EXPECT_EQ(defaults.appliances[0].mac, "02-1A-2B-3C-4D-5E");

    // "--burst=3" adds three generated appliances after the given one, numbered from 01, so the
    // fourth ends in 03; options take either "=value" or a separate value.
    const SimOptions burst = ParseOptions({"--appliance", kOpen, "--burst=3", "--reply", "sender"});
    ASSERT_EQ(burst.appliances.size(), 4u);
    EXPECT_EQ(burst.appliances[3].mac, "02-00-00-00-00-03");
    EXPECT_EQ(burst.reply, ReplyMode::Sender);

    // An unknown option, a missing value, ports -1 and 65536, a drop rate above 1, an unknown
    // reply mode and a stray word all throw.
    for (const std::vector<std::string_view>& bad :
         std::vector<std::vector<std::string_view>>{{"--bogus", "1"},
                                                    {"--port"},
                                                    {"--port", "65536"},
                                                    {"--port", "-1"},
                                                    {"--drop-rate", "1.5"},
                                                    {"--reply", "multicast"},
                                                    {"extra"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_THROW(ParseOptions(bad), std::runtime_error);
    }
}

}  // namespace
}  // namespace sim
