/*
 * Checks ModalDriver itself. Queued handlers are used one per modal showing, in order, and a box
 * opened from inside a handler is answered by the next queued step. An answer that cannot apply
 * reports a nonfatal failure instead of blocking, and answers left after a timed-out wait are
 * dropped.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "dialogs/MessageBoxes.h"
#include "tests/support/ModalDriver.h"

namespace {

TEST(ModalDriver, HandlersTakeModalsInOrderAndAReshownDialogCountsAsNew) {
    QDialog dialog;
    std::vector<int> order;
    ModalDriver driver;
    driver.onNextModal([&order](QWidget* modal) {
        order.push_back(1);
        static_cast<QDialog*>(modal)->accept();
    });
    driver.onNextModal([&order](QWidget* modal) {
        order.push_back(2);
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(driver.waitUntilDone());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ModalDriver, ABoxOpenedByAHandlerIsAnsweredByTheNextOne) {
    QDialog dialog;
    ModalDriver driver;
    bool confirmed = false;
    driver.onNextModal([&](QWidget*) {
        confirmed = msgbox::ConfirmWarning(&dialog, "Reboot?");
        dialog.accept();
    });
    driver.answerNextBox(QMessageBox::Ok);
    dialog.exec();
    EXPECT_TRUE(driver.waitUntilDone());
    EXPECT_TRUE(confirmed);
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].text, "Reboot?");
}

// EXPECT_NONFATAL_FAILURE passes only if the block reports a failure containing the given text. A
// box answer meeting a plain dialog leaves it rejected, and Cancel on an OK-only box is reported.
TEST(ModalDriver, AModalItCannotAnswerFailsTheTestInsteadOfHanging) {
    QDialog dialog;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver driver;
            driver.answerNextBox(QMessageBox::Ok);
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        },
        "expected a message box");
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver driver;
            driver.answerNextBox(QMessageBox::Cancel);
            msgbox::ShowPlain(nullptr, "Port must be numeric");
        },
        "has no button");
}

// The 20 ms wait fails because no box came, and the Cancel answer is dropped. The later box is
// answered by OK, so exactly one box is recorded.
TEST(ModalDriver, HandlersLeftAfterATimeOutAreDisarmed) {
    ModalDriver driver;
    driver.answerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(driver.waitUntilDone(20));
    driver.answerNextBox(QMessageBox::Ok);
    msgbox::ShowPlain(nullptr, "Invalid IP Address");
    EXPECT_TRUE(driver.waitUntilDone());
    EXPECT_EQ(driver.boxes.size(), 1u);
}

}  // namespace
