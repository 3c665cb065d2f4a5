// Texts that an appliance chooses (addresses, ports, server references, challenges) never steer
// the browser and are shown only as plain text, byte for byte.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/frmUdpClient.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/uInputQuery.h"
#include "platform/Latin1.h"
#include "tests/hostile/HostileFixture.h"

namespace {

using ReplyTextTest = HostileTest;

// Over the listener, as an appliance would send them.
TEST_F(ReplyTextTest, CraftedAddressesOpenNothingOrExactlyTheIntendedConsole) {
    // Each case is the address and port of a discovery reply, paired with the only URL that
    // Connect may open for it.
    const struct {
        const char* ip;
        const char* port;
        const char* url;  // nullptr: nothing is opened
    } cases[] = {
        {"10.0.0.1", "80", "http://10.0.0.1:80"}, {"evil.example/x?", "80", nullptr},
        {"1.2.3.4@evil", "80", nullptr},          {"1.2.3.4@evil.example", "80", nullptr},
        {"10.0.0.1", "80/../x", nullptr},         {"10.0.0.1", "80 --x", nullptr},
        {"10.0.0.1", "80@evil.example", nullptr}, {"10.0.0.1", "80#", nullptr},
        {"10.0.0.1/..", "80", nullptr},           {"evil.example/x?", "80/../x", nullptr},
        {"10.0.0.1\t--x", "80", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ip << " : " << c.port);
        // Cleared per case, so `urls` holds only what this Connect opened.
        opened_.clear();
        sendToListener(DiscoverResponse({.ip = c.ip, .port = c.port, .secure = "0"}));
        // The row keeps both texts as they came.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return row(kMac).value(2) == c.ip && row(kMac).value(1) == c.port; }));
        // The select comes after the row shows the new texts, because Connect acts on the selected
        // row.
        ASSERT_TRUE(select(kMac));
        action("Connect")->trigger();
        QStringList urls;
        for (const QUrl& url : opened_) {
            urls << url.toString();
        }
        EXPECT_EQ(urls, c.url != nullptr ? QStringList{c.url} : QStringList());
    }
    // A rejected address opens nothing and also shows no message box.
    EXPECT_TRUE(driver_.boxes.empty());
}

TEST_F(ReplyTextTest, ReferencesAndChallengesAreShownAsPlainTextWhereverTheyAppear) {
    const struct {
        const char* name;
        std::string reference;
        // For control bytes, the leading \x01\x1b are dropped and the rest is kept.
        QString shownReference;  // trimmed, as captions and confirmations show it
        std::string challenge;
    } cases[] = {
        {"markup", "<b>Rack</b><img src=x onerror=alert(1)>",
         "<b>Rack</b><img src=x onerror=alert(1)>", "<script>alert(1)</script>"},
        {"link and entities", "<a href=\"http://evil.example/\">click</a>&amp;",
         "<a href=\"http://evil.example/\">click</a>&amp;", "&lt;b&gt;"},
        {"control bytes", "\x01\x1b[2J\x07Rack\x7f\x9b\xff",
         platform::FromBytes("[2J\x07Rack\x7f\x9b\xff"), "\x01\x02\x7f\x80\xff\t"},
        {"900-byte reference", std::string(900, 'W'), QString(900, 'W'), "C900"},
        {"900-byte challenge", "Rack", "Rack", std::string(900, 'C')},
    };
    discovered({});
    confirmReboot(kMac);
    // The REBOOT REQUEST filed just above stays pending through every case, since each later
    // confirmation is cancelled. So each case adds exactly one datagram, the token request.
    const std::size_t sentBefore = sent().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reference = platform::FromBytes(c.reference);
        discovered({.serverRef = c.reference});
        // The row's column shows the reference untrimmed.
        EXPECT_EQ(row(kMac).value(5), reference);
        ASSERT_TRUE(select(kMac));

        // PlainText keeps markup in the reference from being rendered. Cancel keeps this
        // confirmation from filing another request.
        driver_.onNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), "This will reboot Tolvarin QBX " + kMac + " [" +
                                       c.shownReference +
                                       "]\r\nleading to a break in service of a minute or two "
                                       "on that device");
            box->button(QMessageBox::Cancel)->click();
        });
        action("Reboot")->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());

        // The window title uses the trimmed reference, while the edit holds it untrimmed.
        driver_.onNextModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &app_->ConfigureForm());
            EXPECT_EQ(modal->windowTitle(), "Configure - " + kMac + " [" + c.shownReference + "]");
            EXPECT_EQ(app_->ConfigureForm().EditServerRef->text(), reference);
            app_->ConfigureForm().ConfigureCancel->click();
        });
        action("Configure")->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());

        // The prompt label repeats the untrimmed reference. Answering "pw" is what sends the token
        // request.
        onPrompt(
            [&](TQueryBox& box) {
                EXPECT_EQ(box.Label1->textFormat(), Qt::PlainText);
                EXPECT_EQ(box.Label1->text(), "Please enter the admin password for:\n  " + kMac +
                                                  "    [" + reference + "]");
            },
            "pw");
        EXPECT_EQ(replyError("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%" + c.challenge + "%%%" +
                             c.reference + "%%%%%%%%%"),
                  "");
        ASSERT_TRUE(driver_.waitUntilDone());
        EXPECT_EQ(client().Challenges().value(kMacBytes), c.challenge);
        // The pending reboot request is resent with a token made from this case's challenge.
        EXPECT_EQ(lastSent(), TdmUDPClient::AddAuthToken(kRebootRequest, c.challenge, "pw"));
    }
    EXPECT_EQ(sent().size(), sentBefore + std::size(cases));
    // Replies only update the existing row and never add one.
    EXPECT_EQ(captions(), QStringList{kMac});
}

}  // namespace
