// Rows of the appliance table from replies, and the hand-over of authentication replies.
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <random>

#include "core/frmUdpClient.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using ApplianceTableTest = MainWindowTest;

// The MAC of the default reply: the tests below find their row under it after discovered({}).
const QString kMac = "02-1A-2B-3C-4D-5E";

// A refresh whose MAC differs only in letter case updates the existing row instead of adding one,
// and the caption keeps its first spelling. The row has eight cells, the last one empty here.
TEST_F(ApplianceTableTest, WorkedExampleAddsARowAndALowerCaseMacRefreshesIt) {
    discovered({});
    EXPECT_EQ(row(kMac), QStringList({kMac, "27374", "192.168.10.20", "255.255.255.0",
                                      "192.168.10.1", "Rack2-East", "Yes", ""}));
    discovered({.mac = "02-1a-2b-3c-4d-5e", .ip = "192.168.10.21"});
    EXPECT_EQ(captions(), QStringList{kMac});
    EXPECT_EQ(row(kMac), QStringList({kMac, "27374", "192.168.10.21", "255.255.255.0",
                                      "192.168.10.1", "Rack2-East", "Yes", ""}));
}

// An empty MAC is allowed and sorts first. By code: 'A' (65) < 'B' (66) < 'a' (97), so "0A-extra"
// < "0B" < "0a". "0a" and "0A-extra" differ even ignoring case, so both get rows.
TEST_F(ApplianceTableTest, RowsAreInCaptionOrderWhateverTheArrivalOrder) {
    for (const char* mac : {"02-00-00-00-00-0B", "", "02-00-00-00-00-0a", "00-FF-00-00-00-01",
                            "02-00-00-00-00-0A-extra"}) {
        discovered({.mac = mac});
    }
    // The C locale is pinned: upper case sorts before lower case.
    EXPECT_EQ(captions(), QStringList({"", "00-FF-00-00-00-01", "02-00-00-00-00-0A-extra",
                                       "02-00-00-00-00-0B", "02-00-00-00-00-0a"}));
}

// Builds the expected order independently: each new caption is added, and the list is fully
// re-sorted with localeAwareCompare. The table, which inserts one row at a time, must match it
// after 300 replies.
TEST_F(ApplianceTableTest, InsertionGivesTheOrderOfAFullResort) {
    std::mt19937 random(20261212);
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        std::string mac = "02-";
        for (int part = 0; part < 3; ++part) {
            // The literal holds 22 symbols, hex digits plus both cases of a to f, so captions that
            // differ only in case come up.
            mac += "0123456789abcdefABCDEF"[random() % 22];
        }
        discovered({.mac = mac});
        const QString caption = QString::fromLatin1(mac);
        // A caption equal to a known one, ignoring case, refreshes that row, so the expected list
        // keeps the first spelling and gains nothing.
        const bool known = std::any_of(expected.begin(), expected.end(), [&](const QString& c) {
            return c.compare(caption, Qt::CaseInsensitive) == 0;
        });
        if (!known) {
            expected << caption;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const QString& a, const QString& b) {
                                 return QString::localeAwareCompare(a, b) < 0;
                             });
        }
    }
    EXPECT_EQ(captions(), expected);
}

// Exactly "1" and "0" become Yes and No in column 6. Anything else, "01", "yes" or empty included,
// is shown as sent.
TEST_F(ApplianceTableTest, SecureConfigIsNormalisedOnlyForOneAndZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Yes"}, {"0", "No"}, {"yes", "yes"}, {"Yes", "Yes"}, {"", ""}, {"01", "01"}};
    for (const auto& [flag, shown] : cases) {
        SCOPED_TRACE(flag);
        discovered({.secure = flag});
        EXPECT_EQ(row(kMac).value(6), shown);
    }
}

// A reply carrying the MAC and no further fields blanks every other cell of the row. With no MAC
// at all, the row's empty caption sorts before kMac.
TEST_F(ApplianceTableTest, MissingFieldsEmptyTheirCells) {
    discovered({});
    reply("DISCOVER RESPONSE%%%02-1A-2B-3C-4D-5E%%%");
    EXPECT_EQ(row(kMac), QStringList({kMac, "", "", "", "", "", "", ""}));
    reply("DISCOVER RESPONSE%%%");  // no MAC at all: a row with an empty caption
    EXPECT_EQ(captions(), QStringList({"", kMac}));
}

// The reference is 954 bytes. 56 + 944 = 1000, so the first 944 R's are kept and the last 10 R's,
// with every field after them, are dropped.
TEST_F(ApplianceTableTest, OnlyTheFirstThousandBytesAreRead) {
    // Header (20) + MAC (17) + "%%%" + IP (13) + "%%%" = 56 bytes before the server reference.
    const std::string reference(1000 - 56 + 10, 'R');
    discovered({.serverRef = reference});
    EXPECT_EQ(row(kMac).value(5), QString(1000 - 56, 'R'));
    EXPECT_EQ(row(kMac).value(1), "");  // the port came after the cut
}

// Near misses (lower case, an unknown tag, two percent signs, an empty datagram, a leading space)
// change no row. Starting timer1 first shows they also leave it running.
TEST_F(ApplianceTableTest, OtherDatagramsChangeNothingAndLeaveTheTimerRunning) {
    discovered({});
    const QStringList before = row(kMac);
    timer1().start();
    for (const std::string& datagram :
         {std::string("discover response%%%02-00-00-00-00-01%%%"),
          std::string("DISCOVER REQUEST%%%"), std::string("DISCOVER RESPONSE%%02-00-00-00-00-01"),
          std::string(), std::string("DISCOVER ACCEPT%%"),
          std::string(" DISCOVER RESPONSE%%%x%%%")}) {
        SCOPED_TRACE(datagram);
        reply(datagram);
        EXPECT_TRUE(timer1().isActive());
    }
    EXPECT_EQ(captions(), QStringList{kMac});
    EXPECT_EQ(row(kMac), before);
}

// Responses, accepts and authentication failures alike stop timer1, each checked from a freshly
// started timer.
TEST_F(ApplianceTableTest, EveryRecognisedReplyStopsTheTimer) {
    for (const std::string& datagram :
         {DiscoverResponse({}), std::string("DISCOVER ACCEPT%%%%%%"),
          std::string("DISCOVER AUTH FAIL%%%%%%C%%%%%%%%%OTHERTAG%%%")}) {
        SCOPED_TRACE(datagram);
        timer1().start();
        reply(datagram);
        EXPECT_FALSE(timer1().isActive());
    }
}

// The challenge arrives after RebootExecute sends the reboot request. It is stored under the MAC
// and the request is resent with AddAuthToken of challenge and password. The accept, sent with a
// lower-case MAC, replaces the challenge under the upper-case key and adds no row.
TEST_F(ApplianceTableTest, AuthenticationRepliesGoToTheRequestSender) {
    discovered({});
    ASSERT_TRUE(select(kMac));
    driver_.answerNextBox(QMessageBox::Ok);
    main().RebootExecute();
    ASSERT_TRUE(driver_.waitUntilDone());
    const std::string reboot = "REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%";
    ASSERT_EQ(lastSent(), reboot);

    // The password is queued before the reply, because the prompt opens while that reply is being
    // handled.
    answerPrompt("secret");
    reply("DISCOVER AUTH FAIL%%%02-1A-2B-3C-4D-5E%%%A9F3%%%Rack2-East%%%%%%%%%");
    ASSERT_TRUE(driver_.waitUntilDone());
    EXPECT_EQ(client().Challenges().value("02-1A-2B-3C-4D-5E"), "A9F3");
    EXPECT_EQ(lastSent(), TdmUDPClient::AddAuthToken(reboot, "A9F3", "secret"));

    reply("DISCOVER ACCEPT%%%02-1a-2b-3c-4d-5e%%%B7%%%");
    EXPECT_EQ(client().Challenges().value("02-1A-2B-3C-4D-5E"), "B7");
    EXPECT_EQ(captions(), QStringList{kMac});
}

TEST_F(ApplianceTableTest, ARefusedPromptEndsTheReplySilently) {
    discovered({});
    client().SendReboot("02-1A-2B-3C-4D-5E");  // a challenge answers only a request in flight
    const std::size_t before = sent().size();
    timer1().start();
    // The dialog opened by the challenge is rejected. Reply then throws runtime_error, no box is
    // shown, nothing more is sent and timer1 stops.
    driver_.onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_THROW(reply("DISCOVER AUTH FAIL%%%02-1A-2B-3C-4D-5E%%%A9F3%%%Rack2-East%%%%%%%%%"),
                 std::runtime_error);
    ASSERT_TRUE(driver_.waitUntilDone());
    EXPECT_TRUE(driver_.boxes.empty());
    EXPECT_EQ(sent().size(), before);
    EXPECT_FALSE(timer1().isActive());
    discovered({.mac = "02-00-00-00-00-01"});  // the next datagram is handled normally
    EXPECT_EQ(captions().size(), 2);
}

// This time the replies arrive over a real loopback socket to the listener's bound port, and
// qWaitFor spins the event loop until both rows exist. "02-00-00-00-00-01" sorts before kMac
// because '0' < '1'.
TEST_F(ApplianceTableTest, RepliesArriveThroughTheListener) {
    net::UdpSender appliance("127.0.0.1", main().Scanned1().binding().localPort);
    appliance.Send(DiscoverResponse({}));
    appliance.Send(DiscoverResponse({.mac = "02-00-00-00-00-01"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return captions().size() == 2; }));
    EXPECT_EQ(captions(), QStringList({"02-00-00-00-00-01", kMac}));
}

}  // namespace
