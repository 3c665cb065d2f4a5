// An admin password typed into the prompt leaves the process only as a token digest: not on
// standard output or error (where the debug lines go), not in a message box or an error's text,
// not in a datagram. Once it is forgotten, no copy of it is left anywhere in writable memory.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

#include "base/SecretText.h"
#include "core/frmUdpClient.h"
#include "dialogs/uInputQuery.h"
#include "tests/hostile/HostileFixture.h"
#include "tests/hostile/ProcessMemory.h"
#include "tests/hostile/Sentinel.h"
#include "tests/support/OutputCapture.h"

namespace {

// Mappings above this size are sanitizer shadow or address-space reservations, not data.
constexpr std::size_t kLargestMapping = std::size_t{1} << 30;

std::string AuthFail(const std::string& challenge) {
    return "DISCOVER AUTH FAIL%%%" + kMacBytes + "%%%" + challenge + "%%%Rack2-East%%%%%%%%%";
}

std::string_view Utf16Bytes(const QString& text) {
    return {reinterpret_cast<const char*>(text.utf16()), static_cast<std::size_t>(text.size()) * 2};
}

enum class Removal { EmptyAnswer, ClientDestroyed };

void PrintTo(Removal removal, std::ostream* out) {
    *out << (removal == Removal::EmptyAnswer ? "an empty answer" : "the request sender's end");
}

class SecretsTest : public HostileTest, public testing::WithParamInterface<Removal> {
protected:
    // Where the password shows in `text`, if anywhere.
    std::optional<std::string> in(std::string_view text) const { return sentinel_.foundIn(text); }
    std::optional<std::string> in(const QString& text) const { return in(Utf16Bytes(text)); }

    // Arms the driver to type the password key by key into the next prompt and press OK.
    void typePasswordIntoPrompt() {
        driver_.onNextModal([this](QWidget* modal) {
            auto* box = qobject_cast<TQueryBox*>(modal);
            ASSERT_NE(box, nullptr);
            for (std::size_t i = 0; i < sentinel_.size(); ++i) {
                const char key = sentinel_.at(i);
                TypeKeys(*box->Edit1, {&key, 1});
            }
            EXPECT_EQ(in(box->Edit1->text()), "UTF-16LE") << "typing went wrong";
            EXPECT_EQ(box->Edit1->displayText(),
                      QString(static_cast<qsizetype>(sentinel_.size()), '*'));
            box->Button1->click();
        });
    }

    // The resent request, computed from a copy of the password that is wiped at once.
    std::string tokenRequest(std::string_view challenge) const {
        std::string password = sentinel_.plainCopy();
        std::string request = TdmUDPClient::AddAuthToken(kRebootRequest, challenge, password);
        base::Wipe(password);
        return request;
    }

    // Where in writable memory a copy of the password is found.
    std::vector<std::string> copiesInMemory() const {
        std::vector<std::string> copies;
        const std::size_t leftOut = process_memory::VisitWritableMemory(
            sentinel_.longestForm(), kLargestMapping,
            [&](const std::string& mapping, std::string_view bytes) {
                if (const auto encoding = in(bytes)) {
                    copies.push_back(mapping + " (" + *encoding + ")");
                }
            });
        RecordProperty("bytes not searched", std::to_string(leftOut));
        return copies;
    }

    Sentinel sentinel_;
};

TEST_P(SecretsTest, ThePasswordLeavesOnlyAsADigestAndNoCopyRemains) {
    OutputCapture output;
    std::vector<std::string> errors;
    discovered({});
    confirmReboot(kMac);

    typePasswordIntoPrompt();
    errors.push_back(replyError(AuthFail("C1")));
    ASSERT_TRUE(driver_.waitUntilDone());
    ASSERT_EQ(client().Passwords().size(), 1u);
    EXPECT_EQ(in(client().Passwords().lines()[0]), "Latin-1");
    EXPECT_NE(copiesInMemory(), std::vector<std::string>()) << "the search misses the stored one";
    EXPECT_EQ(lastSent(), tokenRequest("C1"));

    // Used again for a request of its own, once where the send succeeds and once where it fails.
    reply("DISCOVER ACCEPT%%%" + kMacBytes + "%%%C1%%%");
    confirmReboot(kMac);
    EXPECT_EQ(lastSent(), tokenRequest("C1"));
    log_->failWith = "Socket Error # 101\r\nNetwork is unreachable.";
    driver_.answerNextBox(QMessageBox::Ok);
    driver_.answerNextBox(QMessageBox::Ok);
    action("Reboot")->trigger();
    ASSERT_TRUE(driver_.waitUntilDone());
    log_->failWith.reset();

    // Offered again, masked, and refused.
    driver_.onNextModal([this](QWidget* modal) {
        auto* box = qobject_cast<TQueryBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Edit1->echoMode(), QLineEdit::Password);
        EXPECT_EQ(in(box->Edit1->text()), "UTF-16LE");
        EXPECT_EQ(in(box->Edit1->displayText()), std::nullopt);
        box->Button2->click();
    });
    errors.push_back(replyError(AuthFail("C2")));
    EXPECT_EQ(errors.back(), "Access denied");
    EXPECT_EQ(app_->QueryBox().Edit1->text(), "");

    if (GetParam() == Removal::EmptyAnswer) {
        driver_.onNextModal([](QWidget* modal) {
            auto* box = qobject_cast<TQueryBox*>(modal);
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box->Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box->Edit1, Qt::Key_Delete);
            EXPECT_EQ(box->Edit1->text(), "");
            box->Button1->click();
        });
        errors.push_back(replyError(AuthFail("C3")));
        EXPECT_EQ(lastSent(), kRebootRequest);
        EXPECT_EQ(client().Passwords().size(), 0u);
        EXPECT_EQ(app_->QueryBox().Edit1->text(), "");
        EXPECT_FALSE(app_->QueryBox().Edit1->isUndoAvailable());
    } else {
        app_.reset();
    }
    ASSERT_TRUE(driver_.waitUntilDone());

    const std::string captured = output.finish();
    const std::optional<std::string> inOutput = in(captured);
    std::cout << (inOutput ? std::string("(captured output withheld: it holds the password)\n")
                           : captured);
    EXPECT_NE(captured.find(kMacBytes + " C1 FAIL"), std::string::npos) << "debug line not seen";
    EXPECT_NE(captured.find(kMacBytes + " C1 OK"), std::string::npos) << "debug line not seen";
    EXPECT_EQ(inOutput, std::nullopt);
    for (const std::string& error : errors) {
        EXPECT_EQ(in(error), std::nullopt);
    }
    ASSERT_EQ(driver_.boxes.size(), 4u);  // three confirmations, then the error
    EXPECT_EQ(driver_.boxes[3].text, "Socket Error # 101\r\nNetwork is unreachable.");
    for (const ShownBox& box : driver_.boxes) {
        EXPECT_EQ(in(box.title), std::nullopt);
        EXPECT_EQ(in(box.text), std::nullopt);
    }
    for (const std::string& datagram : sent()) {
        EXPECT_EQ(in(datagram), std::nullopt);
    }
    EXPECT_EQ(copiesInMemory(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Forgotten, SecretsTest,
                         testing::Values(Removal::EmptyAnswer, Removal::ClientDestroyed),
                         [](const auto& test) {
                             return test.param == Removal::EmptyAnswer ? "ByAnEmptyAnswer"
                                                                       : "WithTheRequestSender";
                         });

}  // namespace
