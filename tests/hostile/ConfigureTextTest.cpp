// Field texts typed (or pasted) into the configure dialog that contain the separator or line
// breaks go out as typed: the request is exactly the concatenation of its fields, and the
// credential tables keep one entry per appliance.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/frmUdpClient.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/uInputQuery.h"
#include "platform/Latin1.h"
#include "protocol/PasswordDigest.h"
#include "tests/hostile/HostileFixture.h"

namespace {

using ConfigureTextTest = HostileTest;

struct Fields {
    std::string ip, reference, port, mask, gateway;
};

// The fields of a CONFIGURE REQUEST after the MAC, each followed by the separator.
std::string Tail(const Fields& f, const std::string& tag) {
    return f.ip + "%%%" + f.reference + "%%%" + f.port + "%%%" + f.mask + "%%%" + f.gateway +
           "%%%" + tag + "%%%";
}

TEST_F(ConfigureTextTest, SeparatorsAndLineBreaksGoOutAsTypedAndTheTablesStayConsistent) {
    const struct {
        const char* name;
        Fields typed;
        Fields sent;  // the address and port are trimmed, a prefix becomes a mask
    } cases[] = {
        {"separators in the reference",
         {"10.0.0.9", "Rack%%%2%%%", "27374", "24", "10.0.0.1"},
         {"10.0.0.9", "Rack%%%2%%%", "27374", "255.255.255.0", "10.0.0.1"}},
        {"line breaks in the reference and gateway",
         {"10.0.0.9", "Rack\r\nConfigIP=6.6.6.6", "27374", "24", "\n10.0.0.1\r"},
         {"10.0.0.9", "Rack\r\nConfigIP=6.6.6.6", "27374", "255.255.255.0", "\n10.0.0.1\r"}},
        {"separator and a token in the mask",
         {"10.0.0.9", "Rack", "27374", "24%%%TARANTULA=00000000", "%%%"},
         {"10.0.0.9", "Rack", "27374", "24%%%TARANTULA=00000000", "%%%"}},
        {"line breaks around the address and port",
         {"\r\n10.0.0.9\n", "\n", "\n8080\r", "\r\n", "\r"},
         {"10.0.0.9", "\n", "8080", "\r\n", "\r"}},
    };
    discovered({});
    confirmReboot(kMac);
    onPrompt([](TQueryBox&) {}, "pw");
    ASSERT_EQ(replyError("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C0%%%Rack2-East%%%%%%%%%"), "");
    ASSERT_TRUE(driver_.waitUntilDone());
    const std::string token =
        "TARANTULA=" + protocol::ChallengeDigest("C0", protocol::TransformPassword("pw"));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver_.onNextModal([this, &c](QWidget* modal) {
            auto& form = app_->ConfigureForm();
            ASSERT_EQ(modal, &form);
            form.EditIP->setText(platform::FromBytes(c.typed.ip));
            form.EditServerRef->setText(platform::FromBytes(c.typed.reference));
            form.EditConfigPort->setText(platform::FromBytes(c.typed.port));
            form.EditMask->setText(platform::FromBytes(c.typed.mask));
            form.EditGateway->setText(platform::FromBytes(c.typed.gateway));
            form.ConfigureApply->click();
            // The appliance accepts; its reply ends the wait that follows.
            sendToListener("DISCOVER ACCEPT%%%" + kMacBytes + "%%%C0%%%");
        });
        action("Configure")->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());
        ASSERT_FALSE(timer1().isActive());

        const std::string filed =
            "CONFIGURE REQUEST%%%" + kMacBytes + "%%%" + Tail(c.sent, client().RequestTag());
        EXPECT_EQ(lastSent(), "CONFIGURE REQUEST%%%" + kMacBytes + "%%%" + token + "%%%" +
                                  Tail(c.sent, client().RequestTag()));
        EXPECT_EQ(client().LastRequests().lines(),
                  std::vector<std::string>{kMacBytes + "=" + filed});
        EXPECT_EQ(client().Challenges().lines(), std::vector<std::string>{kMacBytes + "=C0"});
        EXPECT_EQ(client().Passwords().lines(), std::vector<std::string>{kMacBytes + "=pw"});
    }

    // The accepted request awaits nothing more; sent once again, a refusal of it repeats exactly
    // what was filed, with the new token.
    client().SendRequest(kMacBytes);
    onPrompt([](TQueryBox&) {}, "pw2");
    ASSERT_EQ(replyError("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C1%%%Rack2-East%%%%%%" +
                         client().RequestTag() + "%%%"),
              "");
    ASSERT_TRUE(driver_.waitUntilDone());
    EXPECT_EQ(lastSent(), "CONFIGURE REQUEST%%%" + kMacBytes + "%%%TARANTULA=" +
                              protocol::ChallengeDigest("C1", protocol::TransformPassword("pw2")) +
                              "%%%" + Tail(std::end(cases)[-1].sent, client().RequestTag()));
    EXPECT_EQ(client().Passwords().lines(), std::vector<std::string>{kMacBytes + "=pw2"});
    EXPECT_EQ(captions(), QStringList{kMac});
}

}  // namespace
