/*
 * Checks the input query dialog that QueryValue runs modally: its designed look, how its height
 * follows the prompt, masked and unmasked entry, every way out, clearing of the typed text after
 * each use, and the idle timeout that gives up when nothing changes. The query helper wraps one
 * QueryValue call with a ModalDriver handler that acts on the shown dialog. value supplies the
 * initial text and receives the answer only when OK ends the call. The idle timer is reached by
 * object name, and setIdleTimeout shortens it so tests stay quick.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/uInputQuery.h"
#include "tests/support/ModalDriver.h"

namespace {

using namespace std::chrono_literals;

class QueryBoxTest : public testing::Test {
protected:
    // Runs QueryValue with `action` on the shown dialog.
    bool query(const std::string& prompt, bool masked, std::string& value,
               std::function<void()> action) {
        // The action runs once the dialog is modal, and QueryValue blocks until the action or the
        // idle timeout ends it.
        ModalDriver driver;
        driver.onNextModal([&action](QWidget*) { action(); });
        const bool ok = box.QueryValue("Tolvarin QBX Access", prompt, masked, value);
        EXPECT_TRUE(driver.waitUntilDone());
        return ok;
    }

    QWidget* panel(const char* name) { return box.findChild<QWidget*>(name); }

    // The timer is found by object name. The tests expect it to be stopped whenever the dialog is
    // hidden.
    QTimer* idleTimer() { return box.findChild<QTimer*>("Timer1"); }

    TQueryBox box;
};

TEST_F(QueryBoxTest, IsCreatedHiddenWithItsDesignedLook) {
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.objectName(), "QueryBox");
    EXPECT_EQ(box.windowTitle(), "Input");
    EXPECT_EQ(box.width(), 278);
    EXPECT_EQ(box.pos(), QPoint(575, 374));
    EXPECT_EQ(box.Button1->text(), "&OK");
    EXPECT_EQ(box.Button2->text(), "&Cancel");
    EXPECT_TRUE(box.Button1->isDefault());
    EXPECT_FALSE(idleTimer()->isActive());
    // The designed idle time is 30000 ms, or 30 seconds.
    EXPECT_EQ(idleTimer()->interval(), 30000);
}

TEST_F(QueryBoxTest, HeightFollowsThePromptAndTheButtonPanelStays41High) {
    struct Shape {
        int window, label, panel5, panel4, labelWidth;
        QRect edit, ok, cancel;
    };
    // Each shape is read while the dialog is shown, and then Cancel ends the call.
    const auto measure = [this](const std::string& prompt) {
        Shape shape{};
        std::string value;
        query(prompt, false, value, [this, &shape] {
            shape = {box.height(),
                     box.Label1->height(),
                     panel("Panel5")->height(),
                     panel("Panel4")->height(),
                     box.Label1->width(),
                     box.Edit1->geometry(),
                     box.Button1->geometry(),
                     box.Button2->geometry()};
            box.Button2->click();
        });
        return shape;
    };

    const Shape one = measure("Please enter the admin password for:");
    const Shape three =
        measure("Please enter the admin password for:\r\n  02-1A-2B-3C-4D-5E\r\nLast");
    const Shape wrapped = measure(
        "A prompt long enough that it cannot fit on one line of a label that is only 238 "
        "pixels wide, so it wraps.");

    const Shape empty = measure("");

    // For every prompt, the label is 238 wide, the upper panel is 70 taller than the label, the
    // window is 61 taller than that, and the button panel is a fixed 41. Cancel's left edge is 258
    // - 3 - 75 = 180 and its top 41 - 4 - 25 = 12. OK sits 2 pixels to its left, at 103.
    for (const Shape& shape : {one, three, wrapped, empty}) {
        EXPECT_EQ(shape.labelWidth, 238);
        EXPECT_EQ(shape.panel5, shape.label + 70);
        EXPECT_EQ(shape.window, shape.panel5 + 61);
        EXPECT_EQ(shape.panel4, 41);
        EXPECT_EQ(shape.edit, QRect(0, 0, 238, 30));
        EXPECT_EQ(shape.cancel, QRect(258 - 3 - 75, 41 - 4 - 25, 75, 25));
        EXPECT_EQ(shape.ok, QRect(258 - 3 - 75 - 2 - 75, 41 - 4 - 25, 75, 25));
    }
    // Two \r\n breaks make three lines and triple the label height, and the window grows by the
    // same amount. An empty prompt still keeps one line's height.
    EXPECT_EQ(three.label, 3 * one.label);
    EXPECT_EQ(three.window - one.window, three.label - one.label);
    EXPECT_GT(wrapped.label, one.label);
    EXPECT_EQ(empty.label, one.label);
}

// A width set before the call is kept, and the label gets 400 - 40 = 360, the same 40-pixel margin
// as 278 - 238.
TEST_F(QueryBoxTest, AWidthTheUserGaveStaysForTheNextPrompt) {
    box.resize(400, box.height());
    std::string value;
    int labelWidth = 0;
    query("Password:", false, value, [this, &labelWidth] {
        labelWidth = box.Label1->width();
        box.Button2->click();
    });
    EXPECT_EQ(box.width(), 400);
    EXPECT_EQ(labelWidth, 360);
}

// Nine typed characters show as nine stars. The returned value keeps its leading, inner and
// trailing blanks, and Return accepts through the default OK button.
TEST_F(QueryBoxTest, MaskedTextShowsStarsAndComesBackAsTyped) {
    std::string value;
    QString shown;
    const bool ok = query("Password:", true, value, [this, &shown] {
        QTest::keyClicks(box.Edit1, "  s3cr t ");
        shown = box.Edit1->displayText();
        QTest::keyClick(box.Edit1, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(shown, "*********");
    EXPECT_EQ(value, "  s3cr t ");
}

// The edit starts with the incoming value, and the title and prompt appear as given. The prompt
// label uses PlainText, so the markup is not rendered.
TEST_F(QueryBoxTest, UnmaskedTextShowsAsTypedAndTheCallerSeesEveryInput) {
    std::string value = "old";
    QString initial, shown, caption, prompt;
    const bool ok = query("<b>Name</b>", false, value, [&] {
        initial = box.Edit1->text();
        caption = box.windowTitle();
        prompt = box.Label1->text();
        box.Edit1->clear();
        QTest::keyClicks(box.Edit1, "abc");
        shown = box.Edit1->displayText();
        QTest::mouseClick(box.Button1, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(initial, "old");
    EXPECT_EQ(caption, "Tolvarin QBX Access");
    EXPECT_EQ(prompt, "<b>Name</b>");
    EXPECT_EQ(box.Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown, "abc");
    EXPECT_EQ(value, "abc");
}

// Cancel, Esc and the close box all return false, leave value untouched despite the typed text,
// and stop the idle timer.
TEST_F(QueryBoxTest, EveryWayOutButOkGivesFalseAndKeepsTheValue) {
    const struct {
        const char* name;
        std::function<void(TQueryBox&)> leave;
    } ways[] = {
        {"Cancel", [](TQueryBox& b) { QTest::mouseClick(b.Button2, Qt::LeftButton); }},
        {"Esc", [](TQueryBox& b) { QTest::keyClick(b.Edit1, Qt::Key_Escape); }},
        {"close box", [](TQueryBox& b) { b.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::string value = "kept";
        const bool ok = query("Password:", true, value, [this, &way] {
            QTest::keyClicks(box.Edit1, "changed");
            way.leave(box);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(value, "kept");
        EXPECT_FALSE(idleTimer()->isActive());
    }
}

// After either button the edit is empty and has no undo history, so the typed text cannot be
// recovered from the hidden dialog.
TEST_F(QueryBoxTest, TheAnswerDoesNotLingerInTheHiddenDialog) {
    for (const bool pressOk : {true, false}) {
        SCOPED_TRACE(pressOk ? "OK" : "Cancel");
        std::string value = "stored";
        query("Password:", true, value, [this, pressOk] {
            QTest::keyClicks(box.Edit1, "typed");
            (pressOk ? box.Button1 : box.Button2)->click();
        });
        EXPECT_EQ(box.Edit1->text(), "");
        EXPECT_FALSE(box.Edit1->isUndoAvailable());
    }
}

// With an empty action the dialog sits idle until the 100 ms timeout ends it, which returns false
// like any way out but OK.
TEST_F(QueryBoxTest, GivesUpAfterTheIdleTimeWithoutAChange) {
    box.setIdleTimeout(100ms);
    std::string value = "kept";
    QElapsedTimer sinceCall;
    sinceCall.start();
    const bool ok = query("Password:", true, value, [] {});
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, "kept");
    EXPECT_GE(sinceCall.elapsed(), 100);
    EXPECT_FALSE(idleTimer()->isActive());
}

// After 250 ms, a keystroke must restart the 400 ms timer. More than 300 ms left shows a restart,
// since without one about 150 would remain, and the call ends at least 400 ms after the edit.
TEST_F(QueryBoxTest, EveryEditStartsAFullIdleTimeAgain) {
    box.setIdleTimeout(400ms);
    std::string value = "kept";
    QElapsedTimer sinceEdit;
    int remainingAfterEdit = 0;
    const bool ok = query("Password:", true, value, [&] {
        QTest::qWait(250);
        sinceEdit.start();
        QTest::keyClick(box.Edit1, Qt::Key_X);
        remainingAfterEdit = idleTimer()->remainingTime();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, "kept");
    EXPECT_GT(remainingAfterEdit, 300);
    EXPECT_GE(sinceEdit.elapsed(), 400);
}

}  // namespace
