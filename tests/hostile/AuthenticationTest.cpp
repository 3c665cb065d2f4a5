// Authentication replies that the administrator did not ask for: refusals meant for another
// host, acceptances from unknown appliances, and floods of changing challenges. A challenge
// prompts only while a request to its appliance awaits an answer, the prompt shows one at a
// time, and nothing is sent unless the administrator presses OK.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "core/frmUdpClient.h"
#include "dialogs/uInputQuery.h"
#include "platform/Latin1.h"
#include "tests/hostile/HostileFixture.h"

namespace {

using AuthenticationTest = HostileTest;

TEST_F(AuthenticationTest, RepliesNotMeantForThisHostAskNothing) {
    const struct {
        const char* name;
        std::string datagram;
        const char* mac;
        bool prompts;           // and is refused, so nothing is sent
        std::string challenge;  // stored for the MAC afterwards
    } cases[] = {
        {"refusal naming another host's address",
         "DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C-other%%%Rack2-East%%%203.0.113.77%%%%%%",
         "02-1A-2B-3C-4D-5E", false, ""},
        {"refusal naming this host's address",
         "DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C-here%%%Rack2-East%%%127.0.0.1%%%%%%",
         "02-1A-2B-3C-4D-5E", true, "C-here"},
        {"acceptance from an unknown appliance", "DISCOVER ACCEPT%%%02-00-00-00-00-99%%%C-new%%%",
         "02-00-00-00-00-99", false, "C-new"},
    };
    discovered({});
    confirmReboot(kMac);
    const std::vector<std::string> sentBefore = sent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prompts) {
            onPrompt([](TQueryBox&) {}, std::nullopt);
        }
        EXPECT_EQ(replyError(c.datagram), c.prompts ? "Access denied" : "");
        EXPECT_TRUE(driver_.waitUntilDone());
        EXPECT_EQ(client().Challenges().value(c.mac), c.challenge);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(sent(), sentBefore);
    EXPECT_EQ(captions(), QStringList{kMac});
    EXPECT_EQ(client().Passwords().size(), 0u);
    EXPECT_EQ(driver_.boxes.size(), 1u);  // the Reboot confirmation alone
}

TEST_F(AuthenticationTest, AFloodOfChallengesPromptsOneAtATimeAndSendsOnlyOnOk) {
    constexpr int kFlood = 30;
    discovered({});
    confirmReboot(kMac);
    std::vector<std::string> expectedSent = sent();

    // Every fifth prompt is answered; the others are refused.
    for (int i = 0; i < kFlood; ++i) {
        const bool answered = i % 5 == 4;
        const std::string password = "pw-" + std::to_string(i);
        const std::size_t sentSoFar = expectedSent.size();
        onPrompt(
            [this, i, sentSoFar](TQueryBox& box) {
                const QString reference = QStringLiteral("[flood-%1]").arg(i);
                EXPECT_TRUE(box.Label1->text().endsWith(reference))
                    << box.Label1->text().toStdString();
                EXPECT_EQ(sent().size(), sentSoFar);
                // While it is open, no further reply is handled.
                QTest::qWait(5);
                EXPECT_TRUE(box.Label1->text().endsWith(reference));
                EXPECT_EQ(QApplication::activeModalWidget(), &box);
            },
            answered ? std::optional(password) : std::nullopt);
        if (answered) {
            expectedSent.push_back(
                TdmUDPClient::AddAuthToken(kRebootRequest, "C-" + std::to_string(i), password));
        }
    }
    for (int i = 0; i < kFlood; ++i) {
        const std::string n = std::to_string(i);
        sendToListener("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C-" + n + "%%%flood-" + n +
                       "%%%%%%%%%");
    }
    sendToListener("DISCOVER RESPONSE%%%02-00-00-00-00-F0%%%");
    ASSERT_TRUE(driver_.waitUntilDone(20000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return captions().size() == 2; }));

    EXPECT_EQ(sent(), expectedSent);
    EXPECT_EQ(client().Challenges().value(kMacBytes), "C-" + std::to_string(kFlood - 1));
    EXPECT_EQ(client().Passwords().value(kMacBytes), "pw-" + std::to_string(kFlood - 1));
    EXPECT_EQ(driver_.boxes.size(), 1u);  // the Reboot confirmation alone
}

TEST_F(AuthenticationTest, AFloodOfChallengesToNoRequestPromptsNothing) {
    constexpr int kFlood = 30;
    discovered({});
    const std::vector<std::string> sentBefore = sent();
    for (int i = 0; i < kFlood; ++i) {
        sendToListener("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C-" + std::to_string(i) +
                       "%%%forged%%%%%%%%%");
    }
    sendToListener("DISCOVER RESPONSE%%%02-00-00-00-00-F0%%%");
    ASSERT_TRUE(QTest::qWaitFor([this] { return captions().size() == 2; }));

    EXPECT_EQ(sent(), sentBefore);
    EXPECT_EQ(client().Challenges().value(kMacBytes), "C-" + std::to_string(kFlood - 1));
    EXPECT_TRUE(driver_.boxes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
