// The five operations on the selected appliance: their messages, dialogs, the Configure wait,
// the console URL and the bytes they send.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <functional>

#include "dialogs/frmAbout.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The MAC the fixture's default reply carries. discovered({}) lists this row.
const QString kMac = "02-1A-2B-3C-4D-5E";
const QString kTitle = "Tolvarin Vantriel Discovery";

class OperationsTest : public MainWindowTest {
protected:
    // With the option on, all five appliance actions take part.
    explicit OperationsTest(const std::function<void(MainWindowSettings&)>& adjust = {})
        : MainWindowTest(adjust) {
        // The option file turns PowerOff on, and reading it again at once makes Power Off and
        // Factory Defaults visible for every test here.
        WriteOptionFile("PowerOff=1");
        main().ReadRegistryOptions();
    }

    // Fills the configure dialog's IP with a valid address and presses Apply; the request goes
    // out and the wait begins.
    void applyConfigure() {
        // The callback receives the modal that comes up next and checks that it is the configure
        // dialog. A valid IP is entered because Apply is pressed directly after.
        driver_.onNextModal([this](QWidget* modal) {
            ASSERT_EQ(modal, &app_->ConfigureForm());
            app_->ConfigureForm().EditIP->setText("10.0.0.9");
            app_->ConfigureForm().ConfigureApply->click();
        });
    }

    // Runs Configure; `duringWait` runs once the dialog has closed and the wait has begun.
    void configureAndWait(std::function<void()> duringWait) {
        applyConfigure();
        // This timer fires every millisecond on the window's event loop while Configure runs. It
        // does its checks only once timer1 is running and no modal is up, which is the point where
        // the dialog has closed and the wait has begun.
        QTimer waitBegun;
        QObject::connect(&waitBegun, &QTimer::timeout, &main(), [&] {
            if (!timer1().isActive() || QApplication::activeModalWidget() != nullptr) {
                return;
            }
            // The timer is stopped before the checks, so they and duringWait run a single time.
            waitBegun.stop();
            EXPECT_EQ(main().StatusText(), "Waiting for response ...");
            for (const char* name : {"Connect", "Configure", "PowerOff", "FactoryDefaults"}) {
                EXPECT_FALSE(action(name)->isEnabled()) << name;
            }
            // Only Reboot stays usable during the wait; the other appliance actions are off.
            EXPECT_TRUE(action("Reboot")->isEnabled());
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            duringWait();
        });
        waitBegun.start(1);
        // The trigger returns after the timer has stopped itself. A timer still active at the next
        // line means the checks never ran.
        action("Configure")->trigger();
        EXPECT_FALSE(waitBegun.isActive()) << "the wait did not begin";
        EXPECT_TRUE(driver_.waitUntilDone());
    }

    // After a wait the status is empty, all appliance actions are back on, the wait cursor is gone
    // and timer1 has stopped.
    void expectWaitEnded() {
        EXPECT_EQ(main().StatusText(), "");
        for (const char* name : {"Connect", "Configure", "PowerOff", "FactoryDefaults"}) {
            EXPECT_TRUE(action(name)->isEnabled()) << name;
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(timer1().isActive());
    }
};

TEST_F(OperationsTest, EachOperationWithoutASelectionAsksForOne) {
    using Handler = void (TMain::*)();
    const std::pair<const char*, Handler> operations[] = {
        {"Configure", &TMain::ConfigureExecute},
        {"Connect", &TMain::ConnectExecute},
        {"Reboot", &TMain::RebootExecute},
        {"PowerOff", &TMain::PowerOffExecute},
        {"FactoryDefaults", &TMain::FactoryDefaultsExecute},
    };
    // A row is listed but not selected.
    discovered({});
    for (const auto& [name, handler] : operations) {
        SCOPED_TRACE(name);
        driver_.answerNextBox(QMessageBox::Ok);
        (main().*handler)();
        ASSERT_TRUE(driver_.waitUntilDone());
    }
    driver_.answerNextBox(QMessageBox::Ok);
    QWidget* viewport = list().viewport();
    // Double-clicking below the rows is the sixth request, after the five handlers.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));
    ASSERT_TRUE(driver_.waitUntilDone());

    ASSERT_EQ(driver_.boxes.size(), 6u);
    for (const ShownBox& box : driver_.boxes) {
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, "Please select a Tolvarin QBX");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
    // No operation sent anything.
    EXPECT_EQ(sent().size(), 1u);  // only the start-up discovery
    EXPECT_TRUE(opened_.empty());
}

TEST_F(OperationsTest, ConfigureFillsTheDialogFromTheRow) {
    // The server reference is trimmed, and left out when nothing remains. " \tRack 9 " becomes
    // "[Rack 9]", while "   " gives no brackets.
    const std::pair<const char*, QString> cases[] = {
        {"Rack2-East", "Configure - 02-1A-2B-3C-4D-5E [Rack2-East]"},
        {"", "Configure - 02-1A-2B-3C-4D-5E"},
        {"   ", "Configure - 02-1A-2B-3C-4D-5E"},
        {" \tRack 9 ", "Configure - 02-1A-2B-3C-4D-5E [Rack 9]"},
    };
    for (const auto& [reference, caption] : cases) {
        SCOPED_TRACE(reference);
        discovered({.serverRef = reference, .port = "8443", .mask = "255.0.0.0"});
        ASSERT_TRUE(select(kMac));
        driver_.onNextModal([&, ref = reference, title = caption](QWidget* modal) {
            TConfigureForm& form = app_->ConfigureForm();
            EXPECT_EQ(modal, &form);
            EXPECT_EQ(form.windowTitle(), title);
            EXPECT_EQ(form.EditMac->text(), kMac);
            EXPECT_EQ(form.EditIP->text(), "192.168.10.20");
            EXPECT_EQ(form.EditMask->text(), "255.0.0.0");
            EXPECT_EQ(form.EditConfigPort->text(), "8443");
            EXPECT_EQ(form.EditGateway->text(), "192.168.10.1");
            EXPECT_EQ(form.EditServerRef->text(), ref);
            form.ConfigureCancel->click();
        });
        action("Configure")->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());
        EXPECT_EQ(main().StatusText(), app_->AboutForm().CopyrightText());  // no wait
    }
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(OperationsTest, ConfigureWaitEndsWithAnyRecognisedReply) {
    // Each of these ends the wait: a reply for the configured MAC, a reply for another MAC, an
    // auth-fail message and an accept message.
    const std::string endings[] = {
        DiscoverResponse({.ip = "10.0.0.9"}),
        DiscoverResponse({.mac = "02-00-00-00-00-77"}),
        "DISCOVER AUTH FAIL%%%02-1A-2B-3C-4D-5E%%%C1%%%%%%%%%00FFFFFF%%%",
        "DISCOVER ACCEPT%%%%%%%%%",
    };
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        discovered({});
        ASSERT_TRUE(select(kMac));
        configureAndWait([&] { reply(ending); });
        EXPECT_TRUE(driver_.boxes.empty());
        expectWaitEnded();
        // rfind with position 0 checks that the sent request starts with the CONFIGURE prefix, the
        // MAC and the new IP.
        EXPECT_EQ(lastSent().rfind("CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%10.0.0.9%%%", 0), 0u);
    }
}

// The wait's time-out is the window's setting, taken when the wait is built.
class ShortWaitOperationsTest : public OperationsTest {
protected:
    ShortWaitOperationsTest()
        : OperationsTest([](MainWindowSettings& settings) {
              // Shortens the response wait to 50 ms so the time-out comes quickly.
              settings.responseTimeout = std::chrono::milliseconds(50);
          }) {}
};

TEST_F(ShortWaitOperationsTest, ConfigureWaitTimesOutWithAWarning) {
    discovered({});
    ASSERT_TRUE(select(kMac));
    // No reply is sent, so the answer is queued for the time-out warning that ends the wait.
    configureAndWait([this] { driver_.answerNextBox(QMessageBox::Ok); });
    ASSERT_EQ(driver_.boxes.size(), 1u);
    EXPECT_EQ(driver_.boxes[0].title, kTitle);
    EXPECT_EQ(driver_.boxes[0].text, "No response received from appliance");
    EXPECT_EQ(driver_.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(driver_.boxes[0].buttons, QMessageBox::Ok);
    expectWaitEnded();
}

TEST_F(OperationsTest, RescanDuringTheWaitLeavesEnabledActionsOnAnEmptyTable) {
    discovered({});
    ASSERT_TRUE(select(kMac));
    configureAndWait([this] {
        // Rescan in the middle of the wait empties the table, and the reply that follows both ends
        // the wait and adds the only row.
        action("Rescan")->trigger();
        reply(DiscoverResponse({.mac = "02-00-00-00-00-01"}));
    });
    expectWaitEnded();
    EXPECT_EQ(captions(), QStringList{"02-00-00-00-00-01"});
    // The new row is not selected, so Configure asks for a selection.
    driver_.answerNextBox(QMessageBox::Ok);
    action("Configure")->trigger();
    ASSERT_TRUE(driver_.waitUntilDone());
    EXPECT_EQ(driver_.boxes.back().text, "Please select a Tolvarin QBX");
}

TEST_F(OperationsTest, ConnectOpensTheConsoleOnlyForAPlainHostAndPort) {
    // "1" and "Yes" give https, and any other secure value gives http; "yes" in lower case is not
    // enough. The port must be plain digits from 1 to 65535. The host must be a bare address or
    // lower-case name: a user part, path, port, space, percent escape, markup, scheme or capital
    // letters mean nothing is opened.
    const struct {
        const char* ip;
        const char* port;
        const char* secure;
        const char* url;  // nullptr: nothing is opened
    } cases[] = {
        {"192.168.10.20", "27374", "1", "https://192.168.10.20:27374"},
        {"192.168.10.20", "80", "0", "http://192.168.10.20:80"},
        {"192.168.10.20", "80", "yes", "http://192.168.10.20:80"},
        {"192.168.10.20", "80", "", "http://192.168.10.20:80"},
        {"192.168.10.20", "65535", "Yes", "https://192.168.10.20:65535"},
        {"qbx-7.example", "8080", "0", "http://qbx-7.example:8080"},
        {"192.168.10.20", "0", "1", nullptr},
        {"192.168.10.20", "65536", "1", nullptr},
        {"192.168.10.20", "+80", "1", nullptr},
        {"192.168.10.20", " 80", "1", nullptr},
        {"192.168.10.20", "80/evil", "1", nullptr},
        {"192.168.10.20", "", "1", nullptr},
        {"", "80", "1", nullptr},
        {"evil.example@192.168.10.20", "80", "1", nullptr},
        {"192.168.10.20/x?y", "80", "1", nullptr},
        {"192.168.10.20:81", "80", "1", nullptr},
        {"192.168.10.20 ", "80", "1", nullptr},
        {"QBX.example", "80", "1", nullptr},
        {"javascript:alert(1)", "80", "1", nullptr},
        {"<b>x</b>", "80", "1", nullptr},
        {"%31%30.0.0.1", "80", "1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ip << " : " << c.port << " : " << c.secure);
        opened_.clear();
        discovered({.ip = c.ip, .port = c.port, .secure = c.secure});
        ASSERT_TRUE(select(kMac));
        action("Connect")->trigger();
        if (c.url == nullptr) {
            // The streamed message is only evaluated when the expectation fails, so front() is
            // reached only when something was opened.
            EXPECT_TRUE(opened_.empty()) << opened_.front().toString().toStdString();
        } else {
            ASSERT_EQ(opened_.size(), 1u);
            EXPECT_EQ(opened_[0].toString(), c.url);
        }
    }
    EXPECT_TRUE(driver_.boxes.empty());
}

TEST_F(OperationsTest, DoubleClickOnARowConnects) {
    discovered({});
    ASSERT_EQ(captions(), QStringList{kMac});
    const QRect rowRect = list().visualRect(list().model()->index(0, 0));
    // The first click selects the row, and the double-click on it then connects.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowRect.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, rowRect.center());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toString(), "https://192.168.10.20:27374");
}

TEST_F(OperationsTest, OnTheListEnterConnectsAndShiftF10OpensTheContextMenu) {
    discovered({});
    ASSERT_TRUE(select(kMac));
    // Selecting leaves keyboard focus on the list, where Return and Shift+F10 are handled.
    ASSERT_TRUE(list().hasFocus());
    QTest::keyClick(&list(), Qt::Key_Return);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toString(), "https://192.168.10.20:27374");

    auto* popup = main().findChild<QMenu*>("PopupMenu1");
    QTest::keyClick(&list(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
}

TEST_F(OperationsTest, RebootAndPowerOffConfirmBeforeSending) {
    const char* const rebootEnd =
        "\r\nleading to a break in service of a minute or two on that device";
    const char* const powerOffEnd = "\r\nleading to a long-term break in service on that device";
    // The reference is trimmed for the text but kept in brackets whenever it was not empty before
    // trimming. For Reboot, "  " shows "[]", while "" shows no brackets.
    const struct {
        const char* action;
        const char* reference;
        QMessageBox::StandardButton answer;
        QString text;
        const char* sends;  // nullptr: nothing
    } cases[] = {
        {"Reboot", "Rack2-East", QMessageBox::Ok,
         QString("This will reboot Tolvarin QBX 02-1A-2B-3C-4D-5E [Rack2-East]") + rebootEnd,
         "REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {"Reboot", "", QMessageBox::Cancel,
         QString("This will reboot Tolvarin QBX 02-1A-2B-3C-4D-5E") + rebootEnd, nullptr},
        {"Reboot", "  ", QMessageBox::Cancel,
         QString("This will reboot Tolvarin QBX 02-1A-2B-3C-4D-5E []") + rebootEnd, nullptr},
        {"PowerOff", " Rack 9 ", QMessageBox::Ok,
         QString("This will power off Tolvarin QBX 02-1A-2B-3C-4D-5E [Rack 9]") + powerOffEnd,
         "POWEROFF REQUEST%%%02-1A-2B-3C-4D-5E%%%"},
        {"PowerOff", "", QMessageBox::Cancel,
         QString("This will power off Tolvarin QBX 02-1A-2B-3C-4D-5E") + powerOffEnd, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " [" << c.reference << "]");
        discovered({.serverRef = c.reference});
        ASSERT_TRUE(select(kMac));
        // Counting sends before each case shows whether this case added exactly one message or
        // none.
        const std::size_t before = sent().size();
        driver_.answerNextBox(c.answer);
        action(c.action)->trigger();
        ASSERT_TRUE(driver_.waitUntilDone());
        const ShownBox& box = driver_.boxes.back();
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        if (c.sends == nullptr) {
            EXPECT_EQ(sent().size(), before);
        } else {
            ASSERT_EQ(sent().size(), before + 1);
            EXPECT_EQ(lastSent(), c.sends);
        }
    }
}

TEST_F(OperationsTest, ASendErrorIsShownInTheStandardErrorBox) {
    discovered({});
    ASSERT_TRUE(select(kMac));
    log_->failWith = "Socket Error # 101\r\nNetwork is unreachable.";
    // Two answers are queued: one for Reboot's confirmation, then one for the error box its failed
    // send raises.
    driver_.answerNextBox(QMessageBox::Ok);
    driver_.answerNextBox(QMessageBox::Ok);
    action("Reboot")->trigger();
    ASSERT_TRUE(driver_.waitUntilDone());
    driver_.answerNextBox(QMessageBox::Ok);
    // The error text gets a final period when shown, as the second expected text shows.
    log_->failWith = "Not all bytes sent";
    action("Rescan")->trigger();
    ASSERT_TRUE(driver_.waitUntilDone());

    ASSERT_EQ(driver_.boxes.size(), 3u);
    const QString texts[] = {"Socket Error # 101\r\nNetwork is unreachable.",
                             "Not all bytes sent."};
    for (int i = 0; i < 2; ++i) {
        // Box 0 is Reboot's confirmation; the two error boxes follow it.
        const ShownBox& box = driver_.boxes[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, texts[i]);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
    EXPECT_TRUE(main().isVisible());
}

TEST_F(OperationsTest, FactoryDefaultsAddressesTheSelectedAppliance) {
    discovered({});
    discovered({.mac = "02-00-00-00-00-01"});
    ASSERT_TRUE(select("02-00-00-00-00-01"));
    driver_.onNextModal([this](QWidget* modal) {
        TFactorySettingsForm& form = app_->FactorySettingsForm();
        ASSERT_EQ(modal, &form);
        EXPECT_EQ(form.TargetMac(), "02-00-00-00-00-01");
        // Choosing to keep settings makes the command FACTORYDEFAULTSKEEPBASICS, sent for the
        // selected row's MAC and not for the first row.
        form.KeepSettingsButton->setChecked(true);
        form.ButtonConfirm->click();
    });
    action("FactoryDefaults")->trigger();
    ASSERT_TRUE(driver_.waitUntilDone());
    EXPECT_EQ(lastSent(), "FACTORYDEFAULTSKEEPBASICS REQUEST%%%02-00-00-00-00-01%%%");
}

}  // namespace
