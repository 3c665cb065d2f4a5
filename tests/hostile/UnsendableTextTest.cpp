// Text that the single-byte protocol cannot carry (a password typed in Cyrillic, a reference with
// a euro sign) is refused where it is typed, naming the field: nothing is sent with "?" in place
// of the characters, and the dialog stays open with the text as typed.
#include <QLineEdit>
#include <QPushButton>

#include "core/frmUdpClient.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/uInputQuery.h"
#include "tests/hostile/HostileFixture.h"

namespace {

using UnsendableTextTest = HostileTest;

// Every character lies outside Latin-1, so none of them can be sent as a single byte.
const QString kCyrillic = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");

TEST_F(UnsendableTextTest, APasswordOutsideLatin1IsRefusedAndTheFixedOneIsSent) {
    discovered({});
    confirmReboot(kMac);
    // This snapshot is the proof that the refused attempt sent nothing.
    const std::vector<std::string> sentBefore = sent();

    driver_.onNextModal([this, &sentBefore](QWidget* modal) {
        auto* box = qobject_cast<TQueryBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->Edit1->setText(kCyrillic);
        // Queues the Ok answer before the click, so the refusal box raised inside the click is
        // answered at once.
        driver_.answerNextBox(QMessageBox::Ok);
        box->Button1->click();
        // The refusal must leave the query open with the text unchanged.
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->Edit1->text(), kCyrillic);
        EXPECT_EQ(sent(), sentBefore);

        // A second try with Latin-1 text is accepted, closes the query and sends the request.
        box->Edit1->setText(QStringLiteral("secret"));
        box->Button1->click();
    });
    // This reply raises the password query handled above and is expected to give an empty error
    // text.
    EXPECT_EQ(replyError("DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%C1%%%Rack2-East%%%%%%%%%"), "");
    ASSERT_TRUE(driver_.waitUntilDone());

    ASSERT_EQ(driver_.boxes.size(), 2u);  // the Reboot confirmation, then the refusal
    EXPECT_EQ(driver_.boxes[1].text,
              "The password holds characters outside Latin-1, which cannot be sent");
    // The token uses "C1" from the reply and the corrected password.
    EXPECT_EQ(lastSent(), TdmUDPClient::AddAuthToken(kRebootRequest, "C1", "secret"));
    // Exactly one datagram was added, which is the accepted attempt.
    EXPECT_EQ(sent().size(), sentBefore.size() + 1);
}

TEST_F(UnsendableTextTest, AConfigureFieldOutsideLatin1IsRefusedByName) {
    const struct {
        const char* field;
        // A pointer to member lets one loop drive all five edits of the same form.
        QLineEdit* TConfigureForm::*edit;
    } cases[] = {
        {"IP Address", &TConfigureForm::EditIP},
        {"Network Mask", &TConfigureForm::EditMask},
        {"Config Port", &TConfigureForm::EditConfigPort},
        {"Gateway", &TConfigureForm::EditGateway},
        {"Server Ref", &TConfigureForm::EditServerRef},
    };
    discovered({});
    ASSERT_TRUE(select(kMac));
    const std::size_t sentBefore = sent().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Cleared for each case, so boxes[0] is this field's refusal.
        driver_.boxes.clear();
        // Latin-1 text plus a euro sign, which is outside Latin-1.
        const QString typed = QStringLiteral("10.0.0.1 \u20ac");
        driver_.onNextModal([this, &c, &typed](QWidget* modal) {
            TConfigureForm& form = app_->ConfigureForm();
            ASSERT_EQ(modal, &form);
            (form.*c.edit)->setText(typed);
            driver_.answerNextBox(QMessageBox::Ok);
            form.ConfigureApply->click();
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ((form.*c.edit)->text(), typed);
            // Cancel closes the form, so waitUntilDone can return for the next case.
            form.ConfigureCancel->click();
        });
        action("Configure")->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());
        ASSERT_EQ(driver_.boxes.size(), 1u);
        EXPECT_EQ(driver_.boxes[0].text,
                  QString::fromLatin1(c.field) +
                      " holds characters outside Latin-1, which cannot be sent");
    }
    // Across all five refusals, nothing was sent.
    EXPECT_EQ(sent().size(), sentBefore);
}

}  // namespace
