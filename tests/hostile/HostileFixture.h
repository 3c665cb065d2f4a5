#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/UdpSender.h"
#include "tests/support/MainWindowFixture.h"

class QLineEdit;
class TQueryBox;

inline const QString kMac = QStringLiteral("02-1A-2B-3C-4D-5E");
inline const std::string kMacBytes = "02-1A-2B-3C-4D-5E";
inline constexpr std::string_view kRebootRequest = "REBOOT REQUEST%%%02-1A-2B-3C-4D-5E%%%";

// The started application of the GUI tests, spoken to the way a hostile segment would: datagrams
// over loopback to the window's own listener, the password prompt answered or refused, and
// requests filed by confirmed operations.
class HostileTest : public MainWindowTest {
protected:
    HostileTest();

    // One datagram from an appliance's socket to the window's own listener.
    void sendToListener(std::string_view datagram);

    // Selects the row and confirms Reboot, so that a REBOOT REQUEST is filed and sent.
    void confirmReboot(const QString& mac);

    // Arms the driver to check that the next modal is the password prompt, run `check` on it
    // and close it: with OK after typing `answer`, or with Cancel when there is none.
    void onPrompt(std::function<void(TQueryBox&)> check, std::optional<std::string> answer);

    // Hands one reply to the handler as the listener does, and returns the message of the error
    // that escapes it ("" for none).
    std::string replyError(std::string_view datagram);

private:
    std::unique_ptr<net::UdpSender> appliance_;
};

// Types `text` key by key, as the administrator would.
void TypeKeys(QLineEdit& edit, std::string_view text);
