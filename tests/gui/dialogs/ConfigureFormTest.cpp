/*
 * Drives the configure dialog through Qt's test helpers and checks its fixed layout, tab order,
 * focus on activation, port and IP validation, and the request text it hands to the client. The
 * fixture fills the form with six field values. A RecordingClient captures what is sent, and
 * ModalDriver answers message boxes or drives the dialog while exec() runs. Most tests centre on
 * Apply, which either shows a plain box and leaves the dialog open, or sends one request string
 * and accepts the dialog. The parameterized suites pin the order of checks: the port first, then
 * the address.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/frmConfigure.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingClient.h"

namespace {

// The same MAC is filled into the read-only field and expected back as the first field of every
// request.
const std::string kMac = "02-1A-2B-3C-4D-5E";

class ConfigureFormTest : public testing::Test {
protected:
    void SetUp() override {
        // Fill takes the caption and the six values in row order: EditMac, EditIP, EditMask,
        // EditConfigPort, EditGateway, EditServerRef. Tests that change a field do so after this
        // has run.
        form.Fill("Configure 02-1A-2B-3C-4D-5E",
                  {QString::fromStdString(kMac), "192.168.10.21", "255.255.255.0", "27374",
                   "192.168.10.1", "Rack2-East"});
    }

    // Keyboard focus and the activation-time focus rule only take effect once the window is
    // active. A failed ASSERT returns only from this helper, so the calling test carries on.
    void showActive() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Clicks Apply with the mouse; a message box it shows is answered with OK and returned.
    std::optional<ShownBox> apply() {
        // The answer is queued before the click, because the box opens inside the click and must
        // be answered while it blocks.
        ModalDriver driver;
        driver.answerNextBox(QMessageBox::Ok);
        QTest::mouseClick(form.ConfigureApply, Qt::LeftButton);
        // Apply shows its message synchronously, so nothing can come later.
        if (!driver.waitUntilDone(0)) {
            // A zero wait fails when the queued OK was never used, which means Apply showed no
            // box. The driver drops a leftover answer after a failed wait, as ModalDriverTest
            // checks, so it cannot meet a later box.
            return std::nullopt;
        }
        // The first recorded box is the one this click produced.
        return driver.boxes.at(0);
    }

    // Builds the expected wire text from fields joined by %%% in the order MAC, IP, server ref,
    // port, mask, gateway, request tag, with a trailing separator. This differs from the form's
    // row order. Only IP and port vary; the rest are the fixture's values.
    std::string configureRequest(const std::string& ip, const std::string& port) const {
        return "CONFIGURE REQUEST%%%" + kMac + "%%%" + ip + "%%%Rack2-East%%%" + port +
               "%%%255.255.255.0%%%192.168.10.1%%%" + clientSide.client.RequestTag() + "%%%";
    }

    // Members are built in declaration order and the form is constructed from this client, so
    // clientSide must stay above form.
    RecordingClient clientSide;
    TConfigureForm form{clientSide.client};
};

// Uses a form that is never shown, so only designed geometry and properties are checked, not
// behaviour.
TEST(ConfigureFormLayout, ControlsSitAtTheirDesignedPlaces) {
    RecordingClient clientSide;
    TConfigureForm form(clientSide.client);
    EXPECT_EQ(form.objectName(), "ConfigureForm");
    EXPECT_EQ(form.windowTitle(), "Configure Tolvarin QBX");
    EXPECT_EQ(form.size(), QSize(294, 211));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Every edit is 121 by 21 at x 84, with tops at 8, 36, 60, 84, 116 and 148, and each pairs
    // with a right-aligned caption label.
    const struct {
        const char* edit;
        const char* label;
        int top;
        const char* caption;
    } rows[] = {
        {"EditMac", "LabelMacAddress", 8, "Mac Address:"},
        {"EditIP", "LabelIPAddress", 36, "IP Address:"},
        {"EditMask", "Label1", 60, "Network Mask:"},
        {"EditConfigPort", "LabelConfigPort", 84, "Config Port:"},
        {"EditGateway", "Label2", 116, "Gateway:"},
        {"EditServerRef", "LabelServerRef", 148, "Server Ref:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit);
        const auto* edit = form.findChild<QLineEdit*>(row.edit);
        const auto* label = form.findChild<QLabel*>(row.label);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(edit->geometry(), QRect(84, row.top, 121, 21));
        EXPECT_EQ(label->text(), row.caption);
        // Labels sit 4 pixels below their edit's top.
        EXPECT_EQ(label->y(), row.top + 4);
        // QRect::right() is left + width - 1, so adding 1 gives the exclusive right edge, 78. That
        // leaves a 6-pixel gap before the edits at 84.
        EXPECT_EQ(label->geometry().right() + 1, 78);
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignRight));
    }
    EXPECT_TRUE(form.EditMac->isReadOnly());

    // Bevel1 spans 32..108 and holds the IP, mask and port rows (port bottom 84 + 21 = 105).
    // Bevel2 and Bevel3 hold the gateway and server ref rows.
    const struct {
        const char* name;
        QRect place;
    } frames[] = {
        {"Bevel1", {4, 32, 285, 77}}, {"Bevel2", {4, 112, 285, 29}}, {"Bevel3", {4, 144, 285, 29}}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        const auto* bevel = form.findChild<QFrame*>(frame.name);
        ASSERT_NE(bevel, nullptr);
        EXPECT_EQ(bevel->geometry(), frame.place);
        EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
    }

    EXPECT_EQ(form.ConfigureDefault->geometry(), QRect(211, 80, 75, 25));
    // Apply and Cancel end 6 pixels above the 211-pixel bottom, so their top is 211 - 6 - 25 =
    // 180.
    EXPECT_EQ(form.ConfigureApply->geometry(), QRect(133, 211 - 6 - 25, 75, 25));
    EXPECT_EQ(form.ConfigureCancel->geometry(), QRect(211, 211 - 6 - 25, 75, 25));
    EXPECT_EQ(form.ConfigureDefault->text(), "&Default Port");
    EXPECT_EQ(form.ConfigureApply->text(), "&Apply");
    EXPECT_EQ(form.ConfigureCancel->text(), "&Cancel");
    // Because Apply is the default button, Return in a field runs it, as
    // EnterRunsApplyInAModalShowing checks.
    EXPECT_TRUE(form.ConfigureApply->isDefault());
}

// Eight Tab presses from EditMac record nine names, and the last one wraps back to EditMac. The
// Default Port button never appears because it takes no Tab focus.
TEST_F(ConfigureFormTest, TabVisitsTheFieldsThenApplyAndCancel) {
    showActive();
    form.EditMac->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited,
              QStringList({"EditMac", "EditIP", "EditMask", "EditConfigPort", "EditGateway",
                           "EditServerRef", "ConfigureApply", "ConfigureCancel", "EditMac"}));
}

// Focus must land on EditIP at every activation, not only the first, overriding whatever held
// focus before.
TEST_F(ConfigureFormTest, FocusGoesToTheIpFieldWheneverTheDialogBecomesActive) {
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), form.EditIP);
    form.EditGateway->setFocus();
    // A non-numeric port makes Apply show a box and keep the dialog open. The box takes activation
    // away from the dialog and gives it back.
    form.EditConfigPort->setText("x");
    ASSERT_TRUE(apply().has_value());
    // Back from the message box, as a window manager reactivates the dialog.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.EditIP);
}

// One Apply scenario: the typed port and IP, the expected box text, and what the two fields must
// hold afterwards. The after-texts show where trimming happens.
struct ApplyCase {
    const char* name;
    QString port, ip;
    QString message;  // empty: the request is sent
    QString portAfter, ipAfter;
};

class ConfigureApplyTest : public ConfigureFormTest,
                           public testing::WithParamInterface<ApplyCase> {};

TEST_P(ConfigureApplyTest, ValidatesPortThenAddressAndSendsTheTrimmedTexts) {
    const ApplyCase& c = GetParam();
    form.EditConfigPort->setText(c.port);
    form.EditIP->setText(c.ip);
    showActive();

    const std::optional<ShownBox> box = apply();

    EXPECT_EQ(form.EditConfigPort->text(), c.portAfter);
    EXPECT_EQ(form.EditIP->text(), c.ipAfter);
    if (c.message.isEmpty()) {
        // gtest streams the message only when the check fails, so box is dereferenced only when it
        // holds a value.
        EXPECT_FALSE(box.has_value()) << box->text.toStdString();
        EXPECT_FALSE(form.isVisible());
        // Sending accepts the dialog, which also hides it.
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(clientSide.log->sent.size(), 1u);
        // The expected request is built from the after-texts, so the trimmed port and IP are what
        // must go out.
        EXPECT_EQ(clientSide.log->sent[0],
                  configureRequest(c.ipAfter.toStdString(), c.portAfter.toStdString()));
    } else {
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, c.message);
        // Validation messages are plain boxes with only OK, unlike send errors, which use the
        // Critical icon.
        EXPECT_EQ(box->icon, QMessageBox::NoIcon);
        EXPECT_EQ(box->buttons, QMessageBox::Ok);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(clientSide.log->sent.empty());
    }
}

// Case names become test-name suffixes, so each must be an identifier unique within its suite.
// "empty" is used twice, which is allowed because the Ports and Addresses prefixes differ.
std::string CaseName(const testing::TestParamInfo<ApplyCase>& param) {
    return param.param.name;
}

const char* kNumeric = "Port must be numeric";
const char* kRange = "Port must be in range 1-65535";
const char* kInvalidIp = "Invalid IP Address";
const char* kIp = "10.0.0.1";

// The port is trimmed, then it must parse as a whole number, then lie in 1..65535. Hex forms pass
// and go out as typed: $1F90 and 0x1f90 are 8080, while x10000 is 65536 and fails the range check.
// 2147483648 is 2^31, past a signed 32-bit int, so it is reported as not numeric. In
// both_wrong_port_first the port is trimmed to "p" and rejected, and the IP keeps its blanks
// because the address check never runs.
INSTANTIATE_TEST_SUITE_P(
    Ports, ConfigureApplyTest,
    testing::Values(ApplyCase{"zero", "0", kIp, kRange, "0", kIp},
                    ApplyCase{"minus_one", "-1", kIp, kRange, "-1", kIp},
                    ApplyCase{"above_range", "65536", kIp, kRange, "65536", kIp},
                    ApplyCase{"highest", "65535", kIp, "", "65535", kIp},
                    ApplyCase{"lowest", "1", kIp, "", "1", kIp},
                    ApplyCase{"empty", "", kIp, kNumeric, "", kIp},
                    ApplyCase{"letters", "port", kIp, kNumeric, "port", kIp},
                    ApplyCase{"digits_then_letter", "80a", kIp, kNumeric, "80a", kIp},
                    ApplyCase{"beyond_int32", "2147483648", kIp, kNumeric, "2147483648", kIp},
                    ApplyCase{"blanks_around", " \t8080  ", kIp, "", "8080", kIp},
                    ApplyCase{"hex_dollar", "$1F90", kIp, "", "$1F90", kIp},
                    ApplyCase{"hex_0x", "0x1f90", kIp, "", "0x1f90", kIp},
                    ApplyCase{"hex_out_of_range", "x10000", kIp, kRange, "x10000", kIp},
                    ApplyCase{"both_wrong_port_first", " p ", " 1.2.3 ", kNumeric, "p", " 1.2.3 "}),
    CaseName);

// After outer blanks are trimmed, a valid address is exactly four dot-separated runs of digits,
// each at most 255. Leading zeros are kept and sent as typed. Empty runs, a fifth run, letters,
// signs and inner blanks are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ConfigureApplyTest,
    testing::Values(ApplyCase{"four_runs", "80", "10.0.0.1", "", "80", "10.0.0.1"},
                    ApplyCase{"all_255", "80", "255.255.255.255", "", "80", "255.255.255.255"},
                    ApplyCase{"all_zero", "80", "0.0.0.0", "", "80", "0.0.0.0"},
                    ApplyCase{"leading_zeros_as_typed", "80", "010.001.000.255", "", "80",
                              "010.001.000.255"},
                    ApplyCase{"blanks_trimmed", "80", " 10.0.0.1\t", "", "80", "10.0.0.1"},
                    ApplyCase{"three_runs", "80", "10.0.1", kInvalidIp, "80", "10.0.1"},
                    ApplyCase{"dot_after_fourth", "80", "10.0.0.1.", kInvalidIp, "80", "10.0.0.1."},
                    ApplyCase{"fifth_run", "80", "10.0.0.1.5", kInvalidIp, "80", "10.0.0.1.5"},
                    ApplyCase{"leading_dot", "80", ".10.0.0.1", kInvalidIp, "80", ".10.0.0.1"},
                    ApplyCase{"two_dots", "80", "10..0.1", kInvalidIp, "80", "10..0.1"},
                    ApplyCase{"run_above_255", "80", "256.0.0.1", kInvalidIp, "80", "256.0.0.1"},
                    ApplyCase{"letter", "80", "10.0.0.a", kInvalidIp, "80", "10.0.0.a"},
                    ApplyCase{"sign", "80", "10.0.+0.1", kInvalidIp, "80", "10.0.+0.1"},
                    ApplyCase{"inner_blank", " 80 ", "10.0. 0.1", kInvalidIp, "80", "10.0. 0.1"},
                    ApplyCase{"empty", "80", "", kInvalidIp, "80", ""}),
    CaseName);

// Mask, gateway and server ref are not validated. The empty mask and gateway leave three
// separators in a row after the port. The server ref keeps its outer blanks, its angle brackets
// and its \xE9 as one byte.
TEST_F(ConfigureFormTest, UnvalidatedFieldsGoOutAsTheyStandByteForByte) {
    form.EditMask->setText("");
    form.EditGateway->setText("");
    form.EditServerRef->setText(QString::fromLatin1("  Caf\xE9 <b>  "));
    showActive();
    ASSERT_FALSE(apply().has_value());
    ASSERT_EQ(clientSide.log->sent.size(), 1u);
    EXPECT_EQ(clientSide.log->sent[0], "CONFIGURE REQUEST%%%" + kMac +
                                           "%%%192.168.10.21%%%  Caf\xE9 <b>  %%%27374%%%%%%%%%" +
                                           clientSide.client.RequestTag() + "%%%");
}

// exec() blocks, so the driver presses Return from inside the modal loop. Return in the line edit
// reaches the default Apply button, which sends the fixture's values unchanged and accepts the
// dialog.
TEST_F(ConfigureFormTest, EnterRunsApplyInAModalShowing) {
    ModalDriver driver;
    driver.onNextModal([this](QWidget*) {
        form.EditGateway->setFocus();
        QTest::keyClick(form.EditGateway, Qt::Key_Return);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.waitUntilDone());
    EXPECT_EQ(clientSide.log->sent, std::vector{configureRequest("192.168.10.21", "27374")});
}

// failWith makes the client's send fail with that text. The box adds a period and uses the
// Critical icon, and the dialog is neither hidden nor accepted.
TEST_F(ConfigureFormTest, ASendErrorIsReportedAndTheDialogStaysOpen) {
    clientSide.log->failWith = "Network is unreachable";
    showActive();
    const std::optional<ShownBox> box = apply();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "Network is unreachable.");
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
}

// Default Port writes 27374 into the port field alone and sends nothing.
TEST_F(ConfigureFormTest, DefaultPortSetsOnlyThePortField) {
    form.EditConfigPort->setText("8080");
    showActive();
    QTest::mouseClick(form.ConfigureDefault, Qt::LeftButton);
    EXPECT_EQ(form.EditConfigPort->text(), "27374");
    EXPECT_EQ(form.EditIP->text(), "192.168.10.21");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(clientSide.log->sent.empty());
    EXPECT_FALSE(form.ConfigureDefault->focusPolicy() & Qt::TabFocus);
}

// Esc goes both to a field and to the dialog itself. A QDialog normally rejects on Esc, so the
// form must swallow it.
TEST_F(ConfigureFormTest, EscDoesNothing) {
    showActive();
    QTest::keyClick(form.EditIP, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(clientSide.log->sent.empty());
}

// Both ways run against the same form in turn, each with its own driver, and exec() must return
// Rejected without a send.
TEST_F(ConfigureFormTest, CancelAndTheCloseBoxCloseWithCancelAndSendNothing) {
    const struct {
        const char* name;
        std::function<void(TConfigureForm&)> close;
    } ways[] = {
        {"Cancel button",
         [](TConfigureForm& f) { QTest::mouseClick(f.ConfigureCancel, Qt::LeftButton); }},
        {"close box", [](TConfigureForm& f) { f.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ModalDriver driver;
        driver.onNextModal([this, &way](QWidget*) { way.close(form); });
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        EXPECT_TRUE(driver.waitUntilDone());
        EXPECT_TRUE(clientSide.log->sent.empty());
    }
}

}  // namespace
