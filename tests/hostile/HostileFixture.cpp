/*
 * Test helpers that reach the started window as a hostile network segment would. Datagrams go over
 * loopback from a separate sender to the window's listener. Prompts and confirmations are answered
 * through callbacks armed on the driver before the action that opens them. An error escaping the
 * reply handler comes back as its message.
 */
#include "tests/hostile/HostileFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "dialogs/uInputQuery.h"
#include "net/UdpListener.h"

// The sender targets the local port the window's listener is bound to, so its datagrams take the
// same path as real appliance replies.
HostileTest::HostileTest()
    : appliance_(
          std::make_unique<net::UdpSender>("127.0.0.1", main().Scanned1().binding().localPort)) {}

void HostileTest::sendToListener(std::string_view datagram) {
    appliance_->Send(datagram);
}

void HostileTest::confirmReboot(const QString& mac) {
    ASSERT_TRUE(select(mac));
    driver_.answerNextBox(QMessageBox::Ok);
    main().RebootExecute();
    ASSERT_TRUE(driver_.waitUntilDone());
}

void HostileTest::onPrompt(std::function<void(TQueryBox&)> check,
                           std::optional<std::string> answer) {
    // `check` and `answer` are captured by value because the callback runs later, when the modal
    // opens, after onPrompt has returned.
    driver_.onNextModal([check = std::move(check), answer](QWidget* modal) {
        auto* box = qobject_cast<TQueryBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected the password prompt";
        check(*box);
        if (!answer) {
            box->Button2->click();
            return;
        }
        // The prompt may still hold an earlier text, so it is cleared before `answer` is typed in
        // its place.
        box->Edit1->clear();
        TypeKeys(*box->Edit1, *answer);
        box->Button1->click();
    });
}

std::string HostileTest::replyError(std::string_view datagram) {
    try {
        reply(datagram);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// Each character becomes a key click, for example 'a' gives Qt::Key_A with the text "a".
void TypeKeys(QLineEdit& edit, std::string_view text) {
    for (const char c : text) {
        const QChar character = QChar::fromLatin1(c);
        // QTest's own text for a key stops at ASCII; the edit inserts the event's text.
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, &edit, key, QString(character), Qt::NoModifier);
    }
}
