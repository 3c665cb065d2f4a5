/*
 * Checks the factory-settings dialog: its fixed layout, its initial focus and option state, which
 * reset request Confirm sends for each option, and how Cancel, the close box, Enter, Esc and send
 * errors are handled. ExecFor takes the target MAC and runs the dialog modally, so every
 * confirming test registers ModalDriver handlers before the call. ConfirmWith is the shared path:
 * click an option, click Confirm, and answer at most one box. The chosen option survives between
 * showings, which is why the Confirm cases each build a fresh form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "dialogs/frmFactorySettings.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingClient.h"

namespace {

const std::string kMac = "02-1A-2B-3C-4D-5E";

// Shows the dialog modally, clicks the option named `option` (if any) and Confirm; a message box
// is answered with OK when `boxExpected`.
int ConfirmWith(TFactorySettingsForm& form, const char* option, ModalDriver& driver,
                bool boxExpected = false, const std::string& mac = kMac) {
    // The handler is queued before any box answer because the form's own modal showing comes
    // first. A box answer that meets a non-box modal fails the test, as ModalDriverTest checks.
    driver.onNextModal([&form, option](QWidget*) {
        if (option != nullptr) {
            QTest::mouseClick(form.findChild<QRadioButton*>(option), Qt::LeftButton);
        }
        QTest::mouseClick(form.ButtonConfirm, Qt::LeftButton);
    });
    // OK is queued only when a box is expected, since an unused answer makes waitUntilDone report
    // failure.
    if (boxExpected) {
        driver.answerNextBox(QMessageBox::Ok);
    }
    // Returns ExecFor's dialog result, and waitUntilDone then confirms that every queued step was
    // used.
    const int result = form.ExecFor(mac);
    EXPECT_TRUE(driver.waitUntilDone());
    return result;
}

class FactorySettingsFormTest : public testing::Test {
protected:
    RecordingClient clientSide;
    TFactorySettingsForm form{clientSide.client};
};

TEST_F(FactorySettingsFormTest, HasTheDesignedWindowAndControls) {
    EXPECT_EQ(form.objectName(), "FactorySettingsForm");
    EXPECT_EQ(form.windowTitle(), "Warning");
    EXPECT_EQ(form.size(), QSize(281, 158));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const auto* label = form.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(8, 8));
    EXPECT_EQ(label->width(), 257);
    // The label wraps, so its height must fit the wrapped text at 257 pixels and be at least 26.
    // Its bottom must not pass the Keep option's top at 56.
    EXPECT_GE(label->height(), std::max(26, label->heightForWidth(257)));
    EXPECT_LE(label->geometry().bottom(), form.KeepSettingsButton->y());
    EXPECT_EQ(label->text(),
              "Warning, By setting factory defaults you acknowledge that all logs and settings "
              "will be removed.");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(form.KeepSettingsButton->geometry(), QRect(48, 56, 177, 17));
    EXPECT_EQ(form.KeepSettingsButton->text(), "Keep Vareduraz IP and Routing");
    EXPECT_EQ(form.OriginalSettingsButton->geometry(), QRect(48, 80, 177, 17));
    EXPECT_EQ(form.OriginalSettingsButton->text(), "Reset to Factory Defaults");
    EXPECT_EQ(form.ButtonConfirm->geometry(), QRect(24, 120, 75, 25));
    EXPECT_EQ(form.ButtonConfirm->text(), "C&onfirm");
    EXPECT_EQ(form.ButtonCancel->geometry(), QRect(160, 120, 75, 25));
    EXPECT_EQ(form.ButtonCancel->text(), "&Cancel");
}

TEST_F(FactorySettingsFormTest, OpensWithTheFocusOnTheKeepOptionAndNoOptionSelected) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.KeepSettingsButton);
    EXPECT_FALSE(form.KeepSettingsButton->isChecked());
    EXPECT_FALSE(form.OriginalSettingsButton->isChecked());

    // Qt gives the exclusive group one Tab stop and moves between its options with the arrow
    // keys; the chain still holds the designed order.
    QStringList order;
    // Walks the whole focus chain once, starting at the Keep option. The do-while includes the
    // start, and the loop ends on returning to it. NoFocus widgets such as the label are skipped.
    QWidget* widget = form.KeepSettingsButton;
    do {
        if (widget->focusPolicy() != Qt::NoFocus) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != form.KeepSettingsButton);
    EXPECT_EQ(order, QStringList({"KeepSettingsButton", "OriginalSettingsButton", "ButtonConfirm",
                                  "ButtonCancel"}));

    // Moving between the options selects nothing while none is selected.
    QTest::keyClick(form.KeepSettingsButton, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form.OriginalSettingsButton);
    EXPECT_FALSE(form.KeepSettingsButton->isChecked());
    EXPECT_FALSE(form.OriginalSettingsButton->isChecked());
}

// Confirm accepts the dialog in every case, even with no option chosen, when it shows a plain
// reminder instead of sending. Keep sends FACTORYDEFAULTSKEEPBASICS and reset sends
// FACTORYDEFAULTS, each followed by the MAC between separators.
TEST(FactorySettingsConfirm, SendsTheChosenResetOrAsksForAChoiceAndAlwaysCloses) {
    const struct {
        const char* name;
        const char* option;
        std::vector<std::string> sent;
        std::vector<QString> messages;
    } cases[] = {
        {"keep", "KeepSettingsButton", {"FACTORYDEFAULTSKEEPBASICS REQUEST%%%" + kMac + "%%%"}, {}},
        {"reset", "OriginalSettingsButton", {"FACTORYDEFAULTS REQUEST%%%" + kMac + "%%%"}, {}},
        {"none", nullptr, {}, {"Please select one of the options"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingClient clientSide;
        TFactorySettingsForm form(clientSide.client);
        ModalDriver driver;
        // A box is expected only when the case lists messages, and that decides whether
        // ConfirmWith queues OK.
        EXPECT_EQ(ConfirmWith(form, c.option, driver, !c.messages.empty()), QDialog::Accepted);
        EXPECT_EQ(clientSide.log->sent, c.sent);
        std::vector<QString> messages;
        for (const ShownBox& box : driver.boxes) {
            messages.push_back(box.text);
            EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        }
        EXPECT_EQ(messages, c.messages);
    }
}

// The first Confirm chooses reset. The second handler only reads the options and clicks Confirm,
// so the second request shows both that the choice persisted and that the MAC comes from the
// latest ExecFor call.
TEST_F(FactorySettingsFormTest, TheChoiceStaysForTheNextShowingAndTheRequestFollowsTargetMac) {
    ModalDriver first;
    ConfirmWith(form, "OriginalSettingsButton", first);
    bool stillChosen = false;
    ModalDriver second;
    second.onNextModal([this, &stillChosen](QWidget*) {
        stillChosen =
            form.OriginalSettingsButton->isChecked() && !form.KeepSettingsButton->isChecked();
        QTest::mouseClick(form.ButtonConfirm, Qt::LeftButton);
    });
    form.ExecFor("02-00-00-00-00-07");
    EXPECT_TRUE(second.waitUntilDone());
    EXPECT_TRUE(stillChosen);
    EXPECT_EQ(clientSide.log->sent,
              (std::vector<std::string>{"FACTORYDEFAULTS REQUEST%%%" + kMac + "%%%",
                                        "FACTORYDEFAULTS REQUEST%%%02-00-00-00-00-07%%%"}));
}

// Keep is selected before leaving, showing that a chosen option alone sends nothing. The same form
// runs twice, and the log is checked once after both runs.
TEST_F(FactorySettingsFormTest, CancelAndTheCloseBoxSendNothing) {
    const struct {
        const char* name;
        std::function<void(TFactorySettingsForm&)> close;
    } ways[] = {
        {"Cancel",
         [](TFactorySettingsForm& f) { QTest::mouseClick(f.ButtonCancel, Qt::LeftButton); }},
        {"close box", [](TFactorySettingsForm& f) { f.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ModalDriver driver;
        driver.onNextModal([this, &way](QWidget*) {
            QTest::mouseClick(form.KeepSettingsButton, Qt::LeftButton);
            way.close(form);
        });
        EXPECT_EQ(form.ExecFor(kMac), QDialog::Rejected);
        EXPECT_TRUE(driver.waitUntilDone());
    }
    EXPECT_TRUE(clientSide.log->sent.empty());
}

// Return and Esc, on the option and on a focused Confirm button, must leave the dialog open and
// send nothing.
TEST_F(FactorySettingsFormTest, NeitherEnterNorEscAnswersTheDialog) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.KeepSettingsButton, Qt::LeftButton);
    for (QWidget* target : {static_cast<QWidget*>(form.KeepSettingsButton),
                            static_cast<QWidget*>(form.ButtonConfirm)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(clientSide.log->sent.empty());
}

// Unlike the configure form, a send failure still ends in Accepted: the Critical box appears with
// a period added, then the dialog closes.
TEST_F(FactorySettingsFormTest, ASendErrorIsReportedAndTheDialogClosesAllTheSame) {
    clientSide.log->failWith = "Network is unreachable";
    ModalDriver driver;
    EXPECT_EQ(ConfirmWith(form, "KeepSettingsButton", driver, true), QDialog::Accepted);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].text, "Network is unreachable.");
    EXPECT_EQ(driver.boxes[0].icon, QMessageBox::Critical);
}

}  // namespace
