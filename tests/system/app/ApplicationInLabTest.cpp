// The whole application in-process, in the lab's namespace b, against the simulator in
// namespace a: real broadcast, real port 27374. Started by app_lab_test.py, which passes the
// simulator's log in APP_LAB_SIM_LOG.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "core/frmUdpClient.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/uInputQuery.h"
#include "net/UdpSender.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ModalDriver.h"

namespace {

const QString kSecured = "02-1A-2B-3C-4D-5E";  // password "secret"
const QString kOpen = "02-00-5E-00-53-01";
constexpr int kNetworkTimeoutMs = 5000;

// The shown row of `mac`: its cells, or none.
QStringList Row(TMain& main, const QString& mac) {
    const ApplianceModel& model = main.Appliances();
    // Pending rows are not flushed here, so only rows the model already shows are read.
    const int row = model.ShownRowOf(mac.toStdString());
    QStringList cells;
    // Testing row >= 0 in the loop condition leaves cells empty for an unlisted MAC.
    for (int column = 0; row >= 0 && column < ApplianceModel::kColumnCount; ++column) {
        cells << model.Text(row, static_cast<ApplianceModel::Column>(column));
    }
    return cells;
}

// True once the simulator has logged receiving exactly `datagram` (printable ASCII).
bool SimulatorReceived(const std::string& datagram) {
    const char* path = std::getenv("APP_LAB_SIM_LOG");
    // A missing variable opens an empty path. The stream then fails, so the loop never runs and
    // the result is false.
    std::ifstream log(path != nullptr ? path : "");
    std::string line;
    while (std::getline(log, line)) {
        // A line matches only when it logs a receive and quotes exactly this datagram as its text
        // field.
        if (line.find(R"("dir":"recv")") != std::string::npos &&
            line.find(R"("text":")" + datagram + '"') != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ApplicationInLabTest : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp skips the test body when the variable is missing.
        ASSERT_NE(std::getenv("APP_LAB_SIM_LOG"), nullptr) << "run by app_lab_test.py in the lab";
        // Unlike the fixture, this uses a real UdpSender with default settings: no listener port,
        // interface list or URL opener is replaced.
        app_ =
            std::make_unique<Application>(std::make_unique<net::UdpSender>(), MainWindowSettings());
        app_->Start();
    }

    TMain& main() { return app_->Main(); }

    void select(const QString& mac) {
        const int row = main().Appliances().ShownRowOf(mac.toStdString());
        // An ASSERT in a helper returns only from the helper; the caller carries on.
        ASSERT_GE(row, 0) << mac.toStdString();
        ListOf(main()).setCurrentIndex(ListIndexOf(main(), row));
    }

    std::string rebootAndLogged(const QString& mac, const std::string& password) {
        select(mac);
        const std::string plain = "REBOOT REQUEST%%%" + mac.toStdString() + "%%%";
        // The expected text uses the challenge the client holds for this MAC before the reboot
        // goes out.
        const std::string expected = TdmUDPClient::AddAuthToken(
            plain, app_->dmUDPClient().Challenges().value(mac.toStdString()), password);
        // Armed before the trigger, because the confirmation box runs modally and blocks trigger()
        // until it is answered.
        driver_.answerNextBox(QMessageBox::Ok);
        ActionOf(main(), "Reboot").trigger();
        EXPECT_TRUE(driver_.waitUntilDone());
        // The simulator's log is read again on each poll until the signed datagram appears.
        EXPECT_TRUE(QTest::qWaitFor([&] { return SimulatorReceived(expected); }, kNetworkTimeoutMs))
            << expected;
        return expected;
    }

    std::unique_ptr<Application> app_;
    ModalDriver driver_;
};

TEST_F(ApplicationInLabTest, DiscoversConfiguresWithThePasswordAndReboots) {
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return main().Appliances().rowCount() == 2; }, kNetworkTimeoutMs));
    // Model row 0 is expected to hold the open appliance.
    EXPECT_EQ(main().Appliances().Text(0, ApplianceModel::Mac), kOpen);
    const QStringList secured = Row(main(), kSecured);
    ASSERT_FALSE(secured.isEmpty());
    // Column 2 carries the address and column 6 the Yes of a secured appliance.
    EXPECT_EQ(secured[2], "10.77.0.21");
    EXPECT_EQ(secured[6], "Yes");

    select(kSecured);
    TConfigureForm& form = app_->ConfigureForm();
    // The first handler takes the configure form once it shows modally, fills it in and clicks
    // Apply. The password prompt that follows Apply is taken by the second handler from inside the
    // first.
    driver_.onNextModal([&form](QWidget*) {
        form.EditIP->setText("10.77.0.50");
        form.EditServerRef->setText("Rack3-West");
        form.ConfigureApply->click();
    });
    QString promptCaption;
    driver_.onNextModal([&promptCaption](QWidget* modal) {
        auto* prompt = qobject_cast<TQueryBox*>(modal);
        // This ASSERT leaves only the lambda; the caption check after the wait then fails too.
        ASSERT_NE(prompt, nullptr);
        promptCaption = prompt->windowTitle();
        prompt->Edit1->setText("secret");
        prompt->Button1->click();
    });
    ActionOf(main(), "Configure").trigger();
    // Twice the network time, because both handlers and the exchange between them must finish
    // within this wait.
    ASSERT_TRUE(driver_.waitUntilDone(kNetworkTimeoutMs * 2));
    EXPECT_EQ(promptCaption, "Tolvarin QBX Access");
    // RequestTag is read after the exchange and becomes the last field of the expected unsigned
    // configure request.
    const std::string tag = app_->dmUDPClient().RequestTag();
    const std::string configure =
        "CONFIGURE REQUEST%%%02-1A-2B-3C-4D-5E%%%10.77.0.50%%%Rack3-West"
        "%%%27374%%%255.255.255.0%%%10.77.0.1%%%" +
        tag + "%%%";
    EXPECT_TRUE(SimulatorReceived(configure)) << "first, without token";
    // The row changes only once the appliance answers with its new address and server reference.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList row = Row(main(), kSecured);
            return !row.isEmpty() && row[2] == "10.77.0.50" && row[5] == "Rack3-West";
        },
        kNetworkTimeoutMs));
    EXPECT_EQ(main().StatusText(), "");

    // Authenticated now: the reboot carries the token at once.
    const std::string reboot = rebootAndLogged(kSecured, "secret");
    EXPECT_NE(reboot.find("%%%TARANTULA="), std::string::npos);
    // For the open appliance, the expected text computed with an empty password must equal the
    // plain request.
    EXPECT_EQ(rebootAndLogged(kOpen, ""), "REBOOT REQUEST%%%02-00-5E-00-53-01%%%");
}

}  // namespace
