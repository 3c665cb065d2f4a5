/*
 * Drives TdmUDPClient through fakes: a sender that records datagrams or throws, a prompt callback
 * answering from a queue, a debug-line sink, a local-address lookup, and a response window read
 * from a settable clock. Replies are built as datagram text and go through the same
 * recognise-and-parse step as the reply handler before reaching HandleAuthFail or HandleAccept.
 * The tests then check what was sent, prompted and logged, and what the client keeps per MAC:
 * challenges, passwords and last requests. Cases cover request formats, the AUTH FAIL
 * prompt-and-resend flow with a digest token, which replies are answered, and the window in which
 * a challenge may be answered.
 */
#include "core/frmUdpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/AsciiText.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/PasswordDigest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

const std::string kMac = "02-1A-2B-3C-4D-5E";
// This is the plain reboot to kMac with no token; the signed forms in the tests are built from it
// by appending the token and a separator.
const std::string kReboot = "REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%";
// A sent request counts as awaiting an answer for this long; tests move `now` forward by it to
// close the window.
constexpr std::chrono::milliseconds kResponseTimeout{10000};

// "0" and seven upper-case hex digits. Spelled out: the test framework's regular expressions on
// Windows have no repetition counts or bracket expressions.
bool IsRequestTag(const std::string& text) {
    // Every character must be in base::kUpperHexDigits. The size test and the leading '0' then
    // leave exactly seven further digits.
    return text.size() == 8 && text.front() == '0' &&
           text.find_first_not_of(base::kUpperHexDigits) == std::string::npos;
}

// Holds references to the fixture's `sent` and `sendFails`, which are declared before `client` and
// so outlive it. A throwing send records nothing, which is why `sent` lists only the datagrams
// that went out.
class RecordingSender : public net::DatagramSender {
public:
    RecordingSender(std::vector<std::string>& sent, const bool& failing)
        : sent_(sent), failing_(failing) {}

    // Both send paths go through SendOn so they share the failure switch; the interface index is
    // ignored.
    void Send(std::string_view text) override { SendOn(text, 0); }

    void SendOn(std::string_view text, unsigned /*interfaceIndex*/) override {
        if (failing_) {
            throw std::runtime_error("Network is unreachable");
        }
        sent_.emplace_back(text);
    }

private:
    std::vector<std::string>& sent_;
    const bool& failing_;
};

// One call of the prompt callback. `initial` is the value the client put into the field before
// asking.
struct Prompt {
    std::string caption;
    std::string text;
    bool masked;
    std::string initial;
};

// Public, so that the tables of cases can drive it.
class UdpClientTest : public ::testing::Test {
public:
    // Queued answers to the password prompt; no value refuses it.
    void answerPrompt(const std::string& password) { answers.emplace_back(password); }
    // A nullopt answer makes the callback return false, which the client treats as a refused
    // prompt.
    void refusePrompt() { answers.emplace_back(std::nullopt); }

    // Recognises and parses the datagram as the reply handler does, then treats it.
    void reply(const std::string& datagram) {
        const protocol::ReplyKind kind = protocol::RecogniseReply(datagram);
        const protocol::NameValueList fields = protocol::ParseReply(kind, datagram);
        if (kind == protocol::ReplyKind::AuthFail) {
            client.HandleAuthFail(fields);
        } else if (kind == protocol::ReplyKind::Accept) {
            client.HandleAccept(fields);
        } else {
            // FAIL() returns only from this helper; the calling test goes on.
            FAIL() << "not an authentication reply: " << datagram;
        }
    }
    void authFail(const std::string& challenge, const std::string& myTag = "",
                  const std::string& clientIP = "192.168.10.77", const std::string& mac = kMac) {
        // AUTH FAIL field order: MAC, challenge, server reference, client IP, then the request
        // tag. The closing separator ends the last field.
        reply("DISCOVER AUTH FAIL%%%" + mac + "%%%" + challenge + "%%%Rack2-East%%%" + clientIP +
              "%%%" + myTag + "%%%");
    }
    void accept(const std::string& challenge, const std::string& mac = kMac) {
        reply("DISCOVER ACCEPT%%%" + mac + "%%%" + challenge + "%%%");
    }

    // An AUTH FAIL with a fresh challenge is answered (prompt, challenge stored, debug line) or
    // ignored (none of them).
    void expectAuthFailAnswered(bool answered, const std::string& myTag,
                                const std::string& clientIP, const std::string& mac = kMac) {
        prompts.clear();
        debugLines.clear();
        if (answered) {
            answerPrompt("pw");
        }
        // A new challenge on each call keeps the already-handled shortcut for a repeated challenge
        // from hiding whether the reply was answered.
        const std::string challenge = "C" + std::to_string(++freshChallenges);
        authFail(challenge, myTag, clientIP, mac);
        EXPECT_THAT(prompts, SizeIs(answered ? 1 : 0));
        EXPECT_THAT(debugLines, SizeIs(answered ? 1 : 0));
        // An ignored reply leaves the stored challenge untouched, so it never equals the new one.
        EXPECT_EQ(client.Challenges().value(mac) == challenge, answered);
    }

    // Brings the appliance to the authenticated state with the given challenge and password,
    // through a Reboot that it refuses.
    void authenticate(const std::string& challenge, const std::string& password) {
        // The reboot puts a request in flight; without it the AUTH FAIL would be stored without a
        // prompt. Afterwards `prompts` keeps this one entry, while `sent` and `debugLines` are
        // cleared.
        client.SendReboot(kMac);
        answerPrompt(password);
        authFail(challenge);
        sent.clear();
        debugLines.clear();
    }

    static std::string token(const std::string& challenge, const std::string& password) {
        // The expected token is built independently from the protocol functions, so expected
        // datagrams follow from the challenge and password alone.
        return "TARANTULA=" +
               protocol::ChallengeDigest(challenge, protocol::TransformPassword(password));
    }

    std::vector<std::string> sent;
    bool sendFails = false;
    std::deque<std::optional<std::string>> answers;
    std::vector<Prompt> prompts;
    std::vector<std::string> debugLines;
    // The lookup reports these addresses, and nullopt makes it fail. The second address matches
    // authFail's default client IP.
    std::optional<std::vector<std::string>> localAddresses =
        std::vector<std::string>{"127.0.0.1", "192.168.10.77"};
    int addressLookups = 0;
    int freshChallenges = 0;
    // The response window reads this clock; tests move it forward by hand.
    ResponseWindow::Clock::time_point now{};

    // Declared last, so the sender's references and the lambdas' captured members already exist
    // when the client is built.
    TdmUDPClient client{std::make_unique<RecordingSender>(sent, sendFails),
                        [this](const std::string& caption, const std::string& text, bool masked,
                               std::string& value) {
                            // The value is recorded before the answer overwrites it, so `initial`
                            // holds what the client pre-filled.
                            prompts.push_back({caption, text, masked, value});
                            // A prompt with no queued answer fails the test and acts as a refusal.
                            if (answers.empty()) {
                                ADD_FAILURE() << "unexpected prompt";
                                return false;
                            }
                            const std::optional<std::string> answer = answers.front();
                            answers.pop_front();
                            if (answer) {
                                value = *answer;
                            }
                            return answer.has_value();
                        },
                        [this](const std::string& line) { debugLines.push_back(line); },
                        [this] {
                            ++addressLookups;
                            return localAddresses;
                        },
                        ResponseWindow{kResponseTimeout, [this] { return now; }}};
};

// The configure first creates a tag, a filed request and a stored challenge. Discover must carry
// no token and leave all three unchanged. The 19 bytes are "DISCOVER REQUEST%%%".
TEST_F(UdpClientTest, DiscoverIsNineteenBytesWithoutTokenAndChangesNothing) {
    accept("A9F3");
    client.SendConfigure(kMac, "10.0.0.2", "R", "80", "24", "10.0.0.1");
    const std::string tag = client.RequestTag();
    const protocol::NameValueList filed = client.LastRequests();

    client.SendDiscover();
    client.SendDiscover();
    EXPECT_THAT(sent, ElementsAre(::testing::_, "DISCOVER REQUEST%%%", "DISCOVER REQUEST%%%"));
    EXPECT_EQ(client.RequestTag(), tag);
    EXPECT_EQ(client.LastRequests().lines(), filed.lines());
    EXPECT_EQ(client.Challenges().value(kMac), "A9F3");
}

// Each one-field command is sent as NAME REQUEST%%%mac%%%, becomes the current request and
// replaces the filing under the MAC, so the size stays 1 across all four. None of them draws a
// tag.
TEST_F(UdpClientTest, OneFieldCommandsAreSentAndFiledUnderTheMac) {
    const struct {
        void (TdmUDPClient::*send)(const std::string&);
        std::string datagram;
    } cases[] = {
        {&TdmUDPClient::SendReboot, kReboot},
        {&TdmUDPClient::SendPowerOff, "POWEROFF REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {&TdmUDPClient::SendFactoryDefaults, "FACTORYDEFAULTS REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {&TdmUDPClient::SendFactoryDefaultsKeepBasics,
         "FACTORYDEFAULTSKEEPBASICS REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datagram);
        sent.clear();
        (client.*c.send)(kMac);
        EXPECT_THAT(sent, ElementsAre(c.datagram));
        EXPECT_EQ(client.CurrentRequest(), c.datagram);
        EXPECT_EQ(client.LastRequests().value(kMac), c.datagram);
        EXPECT_EQ(client.LastRequests().size(), 1u);
    }
    EXPECT_EQ(client.RequestTag(), "");
}

TEST_F(UdpClientTest, ConfigureCarriesTheMaskAsDottedAndAFreshTag) {
    client.SendConfigure(kMac, "192.168.10.21", "Rack2-East", "27374", "24", "192.168.10.1");
    const std::string first = client.RequestTag();
    EXPECT_PRED1(IsRequestTag, first);
    EXPECT_THAT(sent, ElementsAre("CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%192.168.10.21%%%"
                                  "Rack2-East%%%27374%%%255.255.255.0%%%192.168.10.1%%%" +
                                  first + "%%%"));

    client.SendConfigure(kMac, "192.168.10.21", "", "$6B0E", "255.255.0.0 ", "");
    EXPECT_EQ(sent.back(),
              "CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%192.168.10.21%%%%%%$6B0E%%%"
              "255.255.0.0 %%%%%%" +
                  client.RequestTag() + "%%%");

    // Each configure draws anew; three equal draws in a row would be a one in 10^16 event.
    client.SendConfigure(kMac, "", "", "", "", "");
    const std::string third = client.RequestTag();
    EXPECT_FALSE(first == client.RequestTag() && first == third);

    // A reboot draws no tag, so the last configure's tag stays.
    client.SendReboot(kMac);
    EXPECT_EQ(client.RequestTag(), third);
}

// The resend is the filed reboot with the token after the MAC field; the filing and the current
// request keep the unsigned text. The debug line is MAC, challenge and FAIL.
TEST_F(UdpClientTest, AuthFailPromptsAndResendsTheFiledRequestWithToken) {
    client.SendReboot(kMac);
    answerPrompt("secret");
    authFail("A9F3");

    ASSERT_THAT(prompts, SizeIs(1));
    EXPECT_EQ(prompts[0].caption, "Tolvarin QBX Access");
    // CRLF, two blanks, the MAC, four blanks, then the server reference in brackets.
    EXPECT_EQ(prompts[0].text,
              "Please enter the admin password for:\r\n  02-1A-2B-3C-4D-5E    [Rack2-East]");
    EXPECT_TRUE(prompts[0].masked);
    EXPECT_EQ(prompts[0].initial, "");
    // Digest pinned in the digest tests' known answers.
    EXPECT_THAT(sent, ElementsAre(kReboot, kReboot + "TARANTULA=50E8A7A9%%%"));
    EXPECT_THAT(debugLines, ElementsAre("02-1A-2B-3C-4D-5E A9F3 FAIL"));
    EXPECT_EQ(client.LastRequests().value(kMac), kReboot);
    EXPECT_EQ(client.CurrentRequest(), kReboot);
}

TEST_F(UdpClientTest, PromptWithoutServerRefEndsAfterTheMac) {
    client.SendReboot(kMac);
    answerPrompt("x");
    reply("DISCOVER AUTH FAIL%%%02-1A-2B-3C-4D-5E%%%C1%%%%%%%%%%%%");
    ASSERT_THAT(prompts, SizeIs(1));
    // With an empty server reference, the text ends at the MAC, with no blanks or brackets.
    EXPECT_EQ(prompts[0].text, "Please enter the admin password for:\r\n  02-1A-2B-3C-4D-5E");
}

TEST_F(UdpClientTest, AuthenticatedRequestsCarryTheTokenAfterTheMac) {
    authenticate("C1", "secret");
    // A new challenge in ACCEPT replaces C1, so later tokens use B7 with the stored password and
    // no further prompt.
    accept("B7");
    ASSERT_THAT(debugLines, ElementsAre("02-1A-2B-3C-4D-5E B7 OK"));

    client.SendReboot(kMac);
    client.SendConfigure(kMac, "10.0.0.2", "R", "80", "255.0.0.0", "10.0.0.1");
    // In a configure the token also sits right after the MAC, ahead of the address fields.
    EXPECT_THAT(sent,
                ElementsAre(kReboot + token("B7", "secret") + "%%%",
                            "CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%" + token("B7", "secret") +
                                "%%%10.0.0.2%%%R%%%80%%%255.0.0.0%%%" + "10.0.0.1%%%" +
                                client.RequestTag() + "%%%"));
    EXPECT_EQ(client.LastRequests().value(kMac).find("TARANTULA"), std::string::npos);
    EXPECT_THAT(prompts, SizeIs(1));
}

// A stored challenge without a password adds no token and asks for nothing.
TEST_F(UdpClientTest, ChallengedWithoutPasswordSendsNoToken) {
    accept("A9F3");
    client.SendPowerOff(kMac);
    EXPECT_THAT(sent, ElementsAre("POWEROFF REQUEST%%%02-1A-2B-3C-4D-5E%%%"));
    EXPECT_THAT(prompts, IsEmpty());
}

TEST_F(UdpClientTest, TheSameChallengeTwicePromptsOnce) {
    client.SendReboot(kMac);
    answerPrompt("secret");
    authFail("A9F3");
    // The repeated challenge is neither prompted nor resent, but it is logged again.
    authFail("A9F3");
    EXPECT_THAT(prompts, SizeIs(1));
    EXPECT_THAT(sent, SizeIs(2));
    EXPECT_THAT(debugLines,
                ElementsAre("02-1A-2B-3C-4D-5E A9F3 FAIL", "02-1A-2B-3C-4D-5E A9F3 FAIL"));
}

// Refusing the prompt throws "Access denied" out of the handler before any send or log. The new
// challenge is already stored, and the old password is kept.
TEST_F(UdpClientTest, RefusedPromptDeniesAccessAndKeepsTheChallenge) {
    authenticate("C1", "old");
    client.SendReboot(kMac);
    sent.clear();
    refusePrompt();
    try {
        authFail("C2");
        FAIL() << "no error raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Access denied");
    }
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(debugLines, IsEmpty());
    EXPECT_EQ(client.Challenges().value(kMac), "C2");
    EXPECT_EQ(client.Passwords().value(kMac), "old");

    authFail("C2");  // already handled: no prompt, nothing sent
    // Two prompts means the authenticate one plus the refused one, so the repeat of C2 asked
    // nothing.
    EXPECT_THAT(prompts, SizeIs(2));
    EXPECT_THAT(sent, IsEmpty());

    answerPrompt("new");
    authFail("C3");
    ASSERT_THAT(prompts, SizeIs(3));
    EXPECT_EQ(prompts[2].initial, "old");  // the prompt opens with the last password entered
    EXPECT_THAT(sent, ElementsAre(kReboot + token("C3", "new") + "%%%"));
}

// The first datagram is the reboot signed with C1, left by authenticate. The empty answer then
// clears the password, and the resend goes out unsigned.
TEST_F(UdpClientTest, EmptyAnswerForgetsThePasswordAndResendsWithoutToken) {
    authenticate("C1", "secret");
    client.SendReboot(kMac);
    answerPrompt("");
    authFail("C2");
    EXPECT_EQ(prompts.back().initial, "secret");
    EXPECT_THAT(sent, ElementsAre(kReboot + token("C1", "secret") + "%%%", kReboot));
    EXPECT_THAT(client.Passwords().lines(), IsEmpty());
}

// MAC keys match regardless of letter case. The resend uses the lower-case MAC text of the filed
// request, and a later upper-case reboot signs from the same entry.
TEST_F(UdpClientTest, MacTextsDifferingInCaseShareOneEntry) {
    const std::string lower = "02-1a-2b-3c-4d-5e";
    client.SendReboot(lower);
    answerPrompt("secret");
    authFail("C1");  // upper-case MAC in the reply
    client.SendReboot(kMac);
    EXPECT_THAT(sent,
                ElementsAre("REBOOT REQUEST%%%" + lower + "%%%",
                            "REBOOT REQUEST%%%" + lower + "%%%" + token("C1", "secret") + "%%%",
                            kReboot + token("C1", "secret") + "%%%"));
    accept("C2", lower);
    EXPECT_EQ(client.Challenges().size(), 1u);
    EXPECT_EQ(client.Passwords().size(), 1u);
    EXPECT_EQ(client.LastRequests().size(), 1u);
}

// An empty challenge in ACCEPT removes the stored one, so the kept password adds no token. The
// debug line gets two blanks around the empty challenge.
TEST_F(UdpClientTest, AcceptWithEmptyChallengeReturnsToOpen) {
    authenticate("C1", "secret");
    accept("");
    client.SendReboot(kMac);
    EXPECT_THAT(sent, ElementsAre(kReboot));
    EXPECT_THAT(client.Challenges().lines(), IsEmpty());
    EXPECT_THAT(debugLines, ElementsAre("02-1A-2B-3C-4D-5E  OK"));
}

// The reply's tag must equal the last configure's tag or be empty, and the MAC must not be empty.
TEST_F(UdpClientTest, AuthFailIsAnsweredOnlyForOurTagAndAMac) {
    client.SendConfigure(kMac, "10.0.0.2", "R", "80", "24", "10.0.0.1");
    const std::string tag = client.RequestTag();
    const struct {
        const char* name;
        std::string myTag;
        std::string mac;
        bool answered;
    } cases[] = {
        {"OurTag", tag, kMac, true},
        {"EmptyTag", "", kMac, true},
        {"OtherTag", "0FFFFFFF", kMac, false},
        {"TagInLowerCase", base::Folded(tag), kMac,
         base::Folded(tag) == tag},  // compared case-sensitively
        {"EmptyMac", tag, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectAuthFailAnswered(c.answered, c.myTag, "192.168.10.77", c.mac);
    }
}

// ACCEPT stores A9F3 and logs OK. The AUTH FAIL with that same challenge only logs FAIL and stops.
TEST_F(UdpClientTest, DebugLinesWorkedExample) {
    accept("A9F3");
    client.SendReboot(kMac);
    authFail("A9F3");  // already stored: returns at once, and the line is still written
    EXPECT_THAT(prompts, IsEmpty());
    EXPECT_THAT(debugLines,
                ElementsAre("02-1A-2B-3C-4D-5E A9F3 OK", "02-1A-2B-3C-4D-5E A9F3 FAIL"));
}

// The client IP is compared with local addresses by value, so leading zeros still match. Only a
// parsed address that is not local excludes the reply; empty or unparsable texts do not.
TEST_F(UdpClientTest, AuthFailForAnotherHostsAddressIsIgnored) {
    localAddresses = std::vector<std::string>{"127.0.0.1", "10.0.0.1"};
    client.SendReboot(kMac);
    const struct {
        const char* name;
        std::string clientIP;
        bool answered;
    } cases[] = {
        {"LocalAddress", "10.0.0.1", true},       {"LocalWithLeadingZeros", "010.000.0.001", true},
        {"OtherAddress", "192.168.10.99", false}, {"EmptyClientIP", "", true},
        {"NotAnAddress", "host.example", true},   {"AddressWithBlank", "10.0.0.2 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectAuthFailAnswered(c.answered, "", c.clientIP);
    }
}

// When the lookup fails, the reply is dropped before any prompt, log line or stored challenge.
TEST_F(UdpClientTest, FailedAddressLookupIgnoresTheAuthFailBeforeAnythingElse) {
    localAddresses = std::nullopt;
    authFail("C1", "", "");
    EXPECT_THAT(prompts, IsEmpty());
    EXPECT_THAT(debugLines, IsEmpty());
    EXPECT_THAT(client.Challenges().lines(), IsEmpty());

    localAddresses = std::vector<std::string>{"127.0.0.1"};
    addressLookups = 0;
    // An empty MAC still costs one lookup, showing the address test runs first.
    authFail("C1", "", "", "");  // the lookup comes before the MAC test
    EXPECT_EQ(addressLookups, 1);
}

// A challenge is answered only while a request to its MAC awaits an answer: sent less than the
// response time-out ago, and not accepted since. Any other is stored, but prompts and sends
// nothing, so that a forged one cannot make the tool repeat a command.
struct UnaskedChallengeCase {
    const char* name;
    // This runs after authentication and acceptance, and leaves the MAC with no request awaiting
    // an answer.
    std::function<void(UdpClientTest&)> before;
    std::string clientIP = "192.168.10.77";
};

// Lets gtest print a case by its name.
void PrintTo(const UnaskedChallengeCase& c, std::ostream* os) {
    *os << c.name;
}

class UnaskedChallengeTest : public UdpClientTest,
                             public ::testing::WithParamInterface<UnaskedChallengeCase> {};

TEST_P(UnaskedChallengeTest, IsStoredWithoutPromptOrSend) {
    authenticate("C1", "secret");
    // Accepting C1 closes the window that authenticate's reboot opened.
    accept("C1");
    GetParam().before(*this);
    sent.clear();
    debugLines.clear();

    authFail("C-forged", "", GetParam().clientIP);
    EXPECT_THAT(prompts, SizeIs(1));  // the one of authenticate()
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_EQ(client.Challenges().value(kMac), "C-forged");
    ASSERT_THAT(debugLines, SizeIs(1));
    // The line gives the reason, and the check below confirms it never includes the password.
    EXPECT_EQ(debugLines[0], "02-1A-2B-3C-4D-5E C-forged FAIL not asked for: no request in flight");
    EXPECT_EQ(debugLines[0].find("secret"), std::string::npos);

    // The next command signs with it.
    client.SendReboot(kMac);
    EXPECT_THAT(sent, ElementsAre(kReboot + token("C-forged", "secret") + "%%%"));
}

// Each case leaves no answerable request: nothing sent since acceptance, a request already
// accepted, a window run out, a request to another MAC, or an unparsable client IP that passes the
// address test.
const UnaskedChallengeCase kUnaskedChallenges[] = {
    {"EmptyTagAndNothingSentSinceTheAcceptance", [](UdpClientTest&) {}},
    {"RequestAcceptedAlready",
     [](UdpClientTest& test) {
         test.client.SendReboot(kMac);
         test.accept("C1");
     }},
    {"RequestOlderThanTheTimeOut",
     [](UdpClientTest& test) {
         test.client.SendReboot(kMac);
         // Advancing by exactly the timeout closes the window, so a request must be strictly
         // younger than it.
         test.now += kResponseTimeout;
     }},
    {"RequestToAnotherMac",
     [](UdpClientTest& test) { test.client.SendReboot("02-00-00-00-00-01"); }},
    {"GarbageClientIP", [](UdpClientTest&) {}, "999.1.2.garbage"},
};

// Gives each instantiated case its name as the test-name suffix.
std::string CaseName(const ::testing::TestParamInfo<UnaskedChallengeCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Forged, UnaskedChallengeTest, ::testing::ValuesIn(kUnaskedChallenges),
                         CaseName);

TEST_F(UdpClientTest, ChallengeIsAnsweredUntilTheTimeOutAfterEachSend) {
    client.SendReboot(kMac);
    // One millisecond short of the timeout, the challenge is still answered.
    now += kResponseTimeout - std::chrono::milliseconds(1);
    answerPrompt("wrong");
    authFail("C1");
    EXPECT_THAT(sent, ElementsAre(kReboot, kReboot + token("C1", "wrong") + "%%%"));

    // The resend opens a new window: a fresh challenge to it prompts again.
    now += kResponseTimeout - std::chrono::milliseconds(1);
    answerPrompt("secret");
    authFail("C2");
    EXPECT_THAT(prompts, SizeIs(2));
    EXPECT_EQ(sent.back(), kReboot + token("C2", "secret") + "%%%");

    // A send that fails awaits nothing.
    now += kResponseTimeout;
    sendFails = true;
    EXPECT_THROW(client.SendReboot(kMac), std::runtime_error);
    sendFails = false;
    authFail("C3");
    EXPECT_THAT(prompts, SizeIs(2));
    EXPECT_THAT(sent, SizeIs(3));
}

// Send errors propagate to the caller. The reboot is filed and the configure tag drawn even though
// the send throws.
TEST_F(UdpClientTest, SendErrorsReachTheCallerAndTheRequestStaysFiled) {
    sendFails = true;
    EXPECT_THROW(client.SendReboot(kMac), std::runtime_error);
    EXPECT_EQ(client.LastRequests().value(kMac), kReboot);
    EXPECT_THROW(client.SendConfigure(kMac, "10.0.0.2", "R", "80", "24", "10.0.0.1"),
                 std::runtime_error);
    EXPECT_PRED1(IsRequestTag, client.RequestTag());
    EXPECT_THROW(client.SendDiscover(), std::runtime_error);

    // A failed resend ends the handling like a refused prompt, but the answer is kept.
    sendFails = false;
    client.SendReboot(kMac);
    sendFails = true;
    answerPrompt("secret");
    // The answer is stored before the resend fails, and no debug line is written.
    EXPECT_THROW(authFail("C1"), std::runtime_error);
    EXPECT_EQ(client.Passwords().value(kMac), "secret");
    EXPECT_THAT(debugLines, IsEmpty());

    sendFails = false;
    client.SendReboot(kMac);
    // Only successful sends are recorded. The next reboot signs with C1 and the kept password.
    EXPECT_THAT(sent, ElementsAre(kReboot, kReboot + token("C1", "secret") + "%%%"));
}

// The token and a separator go after the second "%%%". With fewer separators they are appended at
// the end. In "%%%%" the first three count, leaving one '%' before A. An empty password leaves the
// request unchanged.
TEST(AddAuthTokenTest, InsertsTheTokenAfterTheSecondSeparator) {
    const std::string t =
        "TARANTULA=" + protocol::ChallengeDigest("C", protocol::TransformPassword("pw"));
    const struct {
        std::string request;
        std::string password;
        std::string expected;
    } cases[] = {
        {kReboot, "", kReboot},  // no password: unchanged whatever the challenge
        {kReboot, "pw", kReboot + t + "%%%"},
        {"H%%%M%%%A%%%B%%%", "pw", "H%%%M%%%" + t + "%%%A%%%B%%%"},
        {"H%%%M%%%%A%%%", "pw", "H%%%M%%%" + t + "%%%%A%%%"},
        {"H%%%M", "pw", "H%%%M" + t + "%%%"},
        {"H", "pw", "H" + t + "%%%"},
        {"", "pw", t + "%%%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(TdmUDPClient::AddAuthToken(c.request, "C", c.password), c.expected);
    }
}

}  // namespace
