#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "net/Arrival.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingSender.h"

// One appliance as its discovery reply describes it.
struct ApplianceReply {
    std::string mac = "02-1A-2B-3C-4D-5E";
    std::string ip = "192.168.10.20";
    std::string serverRef = "Rack2-East";
    std::string port = "27374";
    std::string secure = "1";
    std::string mask = "255.255.255.0";
    std::string gateway = "192.168.10.1";
};

// Writes the system-scope INI file that holds the PowerOff option ("[General]" and `lines`), or
// removes it for no value. The run's XDG_CONFIG_DIRS points at a private folder.
void WriteOptionFile(std::optional<std::string> lines);

// "DISCOVER RESPONSE%%%" and the fields in the order the appliances send them.
std::string DiscoverResponse(const ApplianceReply& appliance);

// The whole application as start-up builds it, with a recording request sender, a listener on an
// ephemeral loopback port and a recording URL opener; started, so its main window is shown.
class MainWindowTest : public testing::Test {
protected:
    // `adjust` changes the window's settings before it is built.
    explicit MainWindowTest(const std::function<void(MainWindowSettings&)>& adjust = {});
    ~MainWindowTest() override;

    TMain& main() { return app_->Main(); }
    TdmUDPClient& client() { return app_->dmUDPClient(); }

    // Hands one datagram to the reply handler, as the listener does, as arrived from `arrival`.
    void reply(std::string_view datagram, const net::Arrival& arrival = {});
    void discovered(const ApplianceReply& appliance) { reply(DiscoverResponse(appliance)); }
    QTreeView& list() { return ListOf(main()); }
    QAction* action(const char* name) { return &ActionOf(main(), name); }
    QTimer& timer1() { return Timer1Of(main()); }
    // Selects the row with this caption; false when there is none.
    bool select(const QString& mac);
    // The shown rows' captions, once the rows waiting to be shown are.
    QStringList captions();
    // Caption and the six sub-items of the row with this caption.
    QStringList row(const QString& mac);

    const std::vector<std::string>& sent() const { return log_->sent; }
    std::string lastSent() const { return sent().empty() ? std::string() : sent().back(); }
    // Arms the driver to type `password` into the next password prompt and press OK.
    void answerPrompt(const QString& password);

    std::shared_ptr<RecordingSender::Log> log_ = std::make_shared<RecordingSender::Log>();
    std::vector<QUrl> opened_;
    std::unique_ptr<Application> app_;
    ModalDriver driver_;
};
