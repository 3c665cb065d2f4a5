/*
 * Checks the shared message-box helpers and the RunGuarded wrapper. It covers error-text
 * punctuation, the title, icon and buttons of each helper, the icon's accessible name, plain-text
 * rendering, ConfirmWarning's return value and default button, and how escaping exceptions are
 * reported. Every box is modal, so each test queues answers or handlers on a ModalDriver before
 * calling the blocking helper. The texts from ShowError and RunGuarded both follow the
 * ErrorBoxText period rule.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"
#include "tests/support/ModalDriver.h"

namespace {

// Every helper is expected to use this one title.
const QString kTitle = "Tolvarin Vantriel Discovery";

// A period is added only when the last character's code is above '.' (0x2E). '?' (0x3F) and '/'
// (0x2F) gain one, while '-' (0x2D), '!' (0x21), ')' (0x29) and '.' itself do not. Empty text
// stays empty.
TEST(ErrorBoxText, AppendsAPeriodOnlyAfterCharactersAboveIt) {
    const struct {
        QString message, shown;
    } cases[] = {
        {"Access denied", "Access denied."},
        {"Network is unreachable.", "Network is unreachable."},
        {"", ""},
        {"Code 42", "Code 42."},
        {"Which host?", "Which host?."},
        {"Path /", "Path /."},     // '/' follows '.'
        {"Range 1-", "Range 1-"},  // '-' precedes '.'
        {"Failed!", "Failed!"},
        {"(timeout)", "(timeout)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(dialogs::msgbox::ErrorBoxText(c.message), c.shown);
    }
}

// Only the error kind changes the text, and only confirm offers Cancel. Plain and warning show the
// text as given.
TEST(MessageBoxes, EachKindHasTheTitleIconAndButtonsOfItsUse) {
    const struct {
        const char* name;
        std::function<void()> show;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } cases[] = {
        {"plain", [] { dialogs::msgbox::ShowPlain(nullptr, "Port must be numeric"); },
         "Port must be numeric", QMessageBox::NoIcon, QMessageBox::Ok},
        {"error", [] { dialogs::msgbox::ShowError(nullptr, "Access denied"); }, "Access denied.",
         QMessageBox::Critical, QMessageBox::Ok},
        {"warning",
         [] { dialogs::msgbox::ShowWarning(nullptr, "No response received from appliance"); },
         "No response received from appliance", QMessageBox::Warning, QMessageBox::Ok},
        {"confirm", [] { dialogs::msgbox::ConfirmWarning(nullptr, "Reboot?"); }, "Reboot?",
         QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver;
        // OK is a button in all four kinds, so one queued answer fits each case.
        driver.answerNextBox(QMessageBox::Ok);
        c.show();
        ASSERT_TRUE(driver.waitUntilDone());
        ASSERT_EQ(driver.boxes.size(), 1u);
        EXPECT_EQ(driver.boxes[0].title, kTitle);
        EXPECT_EQ(driver.boxes[0].text, c.text);
        EXPECT_EQ(driver.boxes[0].icon, c.icon);
        EXPECT_EQ(driver.boxes[0].buttons, c.buttons);
    }
}

// The icon label is found by the object name QMessageBox gives it. Its accessible name must state
// the severity so it is announced as well as seen. The handler clicks OK itself because the box
// must stay open while it reads.
TEST(MessageBoxes, TheIconIsNamedSoThatItsGravityIsHeardToo) {
    const struct {
        std::function<void()> show;
        QString iconName;
    } cases[] = {
        {[] { dialogs::msgbox::ShowError(nullptr, "Access denied"); }, "Error"},
        {[] { dialogs::msgbox::ShowWarning(nullptr, "No response"); }, "Warning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconName.toStdString());
        ModalDriver driver;
        QString heard;
        driver.onNextModal([&heard](QWidget* modal) {
            auto* icon = modal->findChild<QLabel*>("qt_msgboxex_icon_label");
            heard = QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name);
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        c.show();
        ASSERT_TRUE(driver.waitUntilDone());
        EXPECT_EQ(heard, c.iconName);
    }
}

// Markup-like text must be set as PlainText and kept unchanged rather than interpreted as AutoText
// would.
TEST(MessageBoxes, TextThatLooksLikeMarkupIsShownAsItStands) {
    ModalDriver driver;
    Qt::TextFormat format = Qt::AutoText;
    driver.onNextModal([&format](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs::msgbox::ShowPlain(nullptr, "<b>Rack2</b>");
    ASSERT_TRUE(driver.waitUntilDone());
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(driver.boxes.at(0).text, "<b>Rack2</b>");
}

// One driver serves both calls, using its queued answers in order: OK gives true and Cancel gives
// false.
TEST(MessageBoxes, ConfirmIsTrueOnlyForOk) {
    ModalDriver driver;
    driver.answerNextBox(QMessageBox::Ok);
    EXPECT_TRUE(dialogs::msgbox::ConfirmWarning(nullptr, "Power off?"));
    driver.answerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(dialogs::msgbox::ConfirmWarning(nullptr, "Power off?"));
    EXPECT_TRUE(driver.waitUntilDone());
}

// Esc on the box counts as Cancel, so the call returns false even though OK is the default button.
TEST(MessageBoxes, ConfirmDefaultsToOkAndEscCancels) {
    ModalDriver driver;
    bool okIsDefault = false;
    driver.onNextModal([&okIsDefault](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        okIsDefault =
            static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs::msgbox::ConfirmWarning(nullptr, "Power off?"));
    ASSERT_TRUE(driver.waitUntilDone());
    EXPECT_TRUE(okIsDefault);
}

// RunGuarded catches what the handler throws and returns normally. A std::exception message goes
// through the period rule, and any other thrown value gets a fixed text.
TEST(RunGuarded, AnEscapingErrorIsShownInTheErrorBoxAndTheProgramGoesOn) {
    const struct {
        const char* name;
        std::function<void()> handler;
        QString text;
    } cases[] = {
        {"runtime error", [] { throw std::runtime_error("Host unreachable"); },
         "Host unreachable."},
        {"message with period", [] { throw std::runtime_error("Socket closed."); },
         "Socket closed."},
        {"not a std::exception", [] { throw 42; }, "Unexpected error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver;
        driver.answerNextBox(QMessageBox::Ok);
        RunGuarded(nullptr, c.handler);
        ASSERT_TRUE(driver.waitUntilDone());
        ASSERT_EQ(driver.boxes.size(), 1u);
        EXPECT_EQ(driver.boxes[0].text, c.text);
        EXPECT_EQ(driver.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(driver.boxes[0].title, kTitle);
    }
}

// A handler that returns normally leaves no modal widget active.
TEST(RunGuarded, AHandlerThatSucceedsRunsOnceAndShowsNothing) {
    int runs = 0;
    RunGuarded(nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
