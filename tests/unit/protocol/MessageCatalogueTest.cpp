/*
 * Checks the request builder and the reply parser of the discovery protocol, where fields are
 * joined by "%%%". BuildRequest must place the separator after the header and after every field.
 * RecogniseReply must pick a reply kind only from an exact, case-sensitive prefix. ParseReply must
 * turn a recognised reply into "Name=value" lines whose names depend on the kind, with leftover
 * text gathered in Other. The edge cases pin down the 1000-byte cap, zero bytes, line breaks and
 * longer runs of percent signs.
 */
#include "protocol/MessageCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace protocol;
using ::testing::ElementsAre;

namespace {

const std::string kMac = "02-1A-2B-3C-4D-5E";

// Recognises the kind first, since ParseReply names the fields by it, then returns the resulting
// lines.
std::vector<std::string> Parsed(const std::string& datagram) {
    return ParseReply(RecogniseReply(datagram), datagram).lines();
}

}  // namespace

TEST(BuildRequestTest, HeaderAndEveryFieldAreFollowedByTheSeparator) {
    const struct {
        std::string built;
        std::string expected;
    } cases[] = {
        {BuildRequest(kDiscoverRequest, {}), "DISCOVER REQUEST%%%"},
        {BuildRequest(kConfigureRequest, {kMac, "192.168.10.21", "Rack2-East", "27374",
                                          "255.255.255.0", "192.168.10.1", "06E36D60"}),
         "CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%192.168.10.21%%%Rack2-East%%%27374%%%"
         "255.255.255.0%%%192.168.10.1%%%06E36D60%%%"},
        {BuildRequest(kRebootRequest, {kMac}), "REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {BuildRequest(kPowerOffRequest, {kMac}), "POWEROFF REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {BuildRequest(kFactoryDefaultsRequest, {kMac}),
         "FACTORYDEFAULTS REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {BuildRequest(kFactoryDefaultsKeepBasicsRequest, {kMac}),
         "FACTORYDEFAULTSKEEPBASICS REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {BuildRequest(kRebootRequest, {""}), "REBOOT REQUEST%%%%%%"},
        {BuildRequest(kRebootRequest, {" a%\r\n"}), "REBOOT REQUEST%%% a%\r\n%%%"},  // as given
    };
    // Fields are copied as given: an empty one yields two separators in a row, and '%', blanks and
    // line breaks are not escaped.
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected);
    }
    // 16 header bytes plus the 3-byte separator.
    EXPECT_EQ(BuildRequest(kDiscoverRequest, {}).size(), 19u);
}

TEST(RecogniseReplyTest, MatchesTheExactPrefixWithItsSeparator) {
    const struct {
        std::string datagram;
        ReplyKind kind;
    } cases[] = {
        {"DISCOVER RESPONSE%%%", ReplyKind::DiscoverResponse},
        {"DISCOVER RESPONSE%%%%", ReplyKind::DiscoverResponse},
        {"DISCOVER AUTH FAIL%%%x%%%", ReplyKind::AuthFail},
        {"DISCOVER ACCEPT%%%x%%%", ReplyKind::Accept},
        {"DISCOVER ACCEPT%%%" + std::string(5000, 'x'), ReplyKind::Accept},
        {"DISCOVER RESPONSE %%%", ReplyKind::None},
        {"DISCOVER RESPONSE%%", ReplyKind::None},
        {"discover response%%%", ReplyKind::None},
        {"Discover Accept%%%", ReplyKind::None},
        {" DISCOVER ACCEPT%%%", ReplyKind::None},
        {"DISCOVER REQUEST%%%", ReplyKind::None},  // the tool's own broadcast
        {"REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%", ReplyKind::None},
        {std::string("DISCOVER ACCEPT\0%%%", 19), ReplyKind::None},
        {"", ReplyKind::None},
    };
    // The separator is part of the prefix: an extra trailing '%' still matches, while a blank
    // before it, a zero byte, a lower-case or blank-led header, or only two '%' give None, as does
    // the tool's own request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datagram.substr(0, 40));
        EXPECT_EQ(RecogniseReply(c.datagram), c.kind);
    }
}

TEST(ParseReplyTest, WorkedExamples) {
    // Each kind has its own field names in a fixed order, and an Other line closes a reply whose
    // last field ended with a separator.
    EXPECT_THAT(Parsed("DISCOVER RESPONSE%%%02-1A-2B-3C-4D-5E%%%192.168.10.20%%%Rack2-East%%%"
                       "27374%%%1%%%255.255.255.0%%%192.168.10.1%%%"),
                ElementsAre("DISCOVER RESPONSE", "MAC=02-1A-2B-3C-4D-5E", "ConfigIP=192.168.10.20",
                            "ServerRef=Rack2-East", "ConfigPort=27374", "SecureConfig=1",
                            "ConfigMask=255.255.255.0", "Gateway=192.168.10.1", "Other="));
    EXPECT_THAT(
        Parsed("DISCOVER AUTH FAIL%%%02-1A-2B-3C-4D-5E%%%A9F3%%%Rack2-East%%%192.168.10.77%%%"
               "06E36D60%%%"),
        ElementsAre("DISCOVER AUTH FAIL", "MAC=02-1A-2B-3C-4D-5E", "Challenge=A9F3",
                    "ServerRef=Rack2-East", "ClientIP=192.168.10.77", "MyTag=06E36D60", "Other="));
    EXPECT_THAT(
        Parsed("DISCOVER ACCEPT%%%02-1A-2B-3C-4D-5E%%%A9F3%%%"),
        ElementsAre("DISCOVER ACCEPT", "MAC=02-1A-2B-3C-4D-5E", "Challenge=A9F3", "Other="));
}

TEST(ParseReplyTest, EdgeCases) {
    // The header plus the MAC field; with 975 'c' and a closing separator the datagram is exactly
    // 1000 bytes.
    const std::string acceptHead = "DISCOVER ACCEPT%%%M%%%";  // 22 bytes
    const struct {
        const char* name;
        std::string datagram;
        std::vector<std::string> lines;
    } cases[] = {
        {"StopsAfterTheMac",
         "DISCOVER RESPONSE%%%M%%%",
         {"DISCOVER RESPONSE", "MAC=M", "ConfigIP="}},
        {"NoClosingSeparator",
         "DISCOVER AUTH FAIL%%%M%%%C%%%Rack",
         {"DISCOVER AUTH FAIL", "MAC=M", "Challenge=C", "ServerRef=Rack"}},
        {"ExtraFieldsGoToOther",
         "DISCOVER RESPONSE%%%M%%%I%%%R%%%P%%%1%%%K%%%G%%%X%%%Y%%%",
         {"DISCOVER RESPONSE", "MAC=M", "ConfigIP=I", "ServerRef=R", "ConfigPort=P",
          "SecureConfig=1", "ConfigMask=K", "Gateway=G", "Other=X%%%Y%%%"}},
        {"LongerRunOfPercentSigns",
         "DISCOVER ACCEPT%%%M%%%%C%%%%%%",
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=%C", "Other=%%%"}},
        {"FieldEndingInPercent",
         "DISCOVER AUTH FAIL%%%M%%%C%%%50%%%%10.0.0.1%%%T%%%",
         {"DISCOVER AUTH FAIL", "MAC=M", "Challenge=C", "ServerRef=50", "ClientIP=%10.0.0.1",
          "MyTag=T", "Other="}},
        {"LineBreakInAField",
         "DISCOVER ACCEPT%%%M%%%ab\r\nX=1\rY=2%%%",
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=ab", "X=1", "Y=2", "Other="}},
        {"ZeroByteEndsTheText",
         std::string("DISCOVER ACCEPT%%%M%%%ch\0rest%%%", 32),
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=ch"}},
        {"Exactly1000Bytes",
         acceptHead + std::string(975, 'c') + "%%%",
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=" + std::string(975, 'c'), "Other="}},
        {"Over1000BytesCutsTheSeparator",
         acceptHead + std::string(976, 'c') + "%%%",
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=" + std::string(976, 'c') + "%%"}},
        {"FarOver1000BytesKeepsTheFirstPart",
         acceptHead + std::string(5000, 'c') + "%%%",
         {"DISCOVER ACCEPT", "MAC=M", "Challenge=" + std::string(978, 'c')}},
    };
    // Traces: an empty rest after the MAC still yields one empty ConfigIP line and nothing more;
    // the first "%%%" found is the separator, so "%%%%C" leaves "%C"; 976 'c' make 1001 bytes, cut
    // to 1000, which loses one '%' and the Other line; 5000 'c' are cut to 22 + 978 bytes; a zero
    // byte ends the text; CR LF and a lone CR split a field into extra lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c.datagram), c.lines);
    }
}

TEST(ParseReplyTest, LookupIgnoresCaseAndTakesTheFirstMatchingLine) {
    // A line break inside the MAC field creates a forged challenge line ahead of the real one.
    const std::string datagram = "DISCOVER ACCEPT%%%M\r\nchallenge=injected%%%real%%%";
    const NameValueList fields = ParseReply(RecogniseReply(datagram), datagram);
    EXPECT_EQ(fields.value("mac"), "M");
    // Lookup ignores case and returns the first match, so the injected line wins over the real
    // field.
    EXPECT_EQ(fields.value("Challenge"), "injected");
    // A name that this reply kind does not carry reads as empty.
    EXPECT_EQ(fields.value("ConfigIP"), "");  // not a field of this kind
}
