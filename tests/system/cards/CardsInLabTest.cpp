// The whole application in-process, in the tool's namespace of the two-card lab (started by
// cards_lab_test.py): commands go out only of the card the appliance answered on, and excluded
// cards get no discovery. The script checks the simulators' logs afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "app/InterfaceChoice.h"
#include "net/UdpSender.h"
#include "protocol/frmUdpClient.h"
#include "tests/support/MainWindowParts.h"

namespace {

constexpr int kNetworkTimeoutMs = 5000;

QString InterfaceOf(TMain& main, const std::string& mac) {
    ApplianceModel& model = main.Appliances();
    model.FlushPendingRows();
    const int row = model.ShownRowOf(mac);
    return row < 0 ? QString() : model.Text(row, ApplianceModel::Interface);
}

TEST(CardsInLabTest, CommandsLeaveByTheAppliancesCardAndExcludedCardsGetNoDiscovery) {
    Application app(std::make_unique<net::UdpSender>(), MainWindowSettings());
    app.Start();
    TMain& main = app.Main();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return InterfaceOf(main, "02-00-5E-00-53-0A") == "t1 (10.78.1.1)" &&
                   InterfaceOf(main, "02-00-5E-00-53-0B") == "t2 (10.78.2.1)";
        },
        kNetworkTimeoutMs));

    app.dmUDPClient().SendReboot("02-00-5E-00-53-0A");
    app.dmUDPClient().SendConfigure("02-00-5E-00-53-0B", "10.78.2.21", "moved", "27374", "24",
                                    "10.78.2.1");
    // The configured appliance answers with its new settings, on its own card.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int row = main.Appliances().ShownRowOf("02-00-5E-00-53-0B");
            return row >= 0 &&
                   main.Appliances().Text(row, ApplianceModel::ConfigIP) == "10.78.2.21";
        },
        kNetworkTimeoutMs));

    InterfaceChoice choice;
    choice.SetExcluded("t1", true);
    choice.SetExcluded("t2", true);
    ActionOf(main, "Rescan").trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return main.StatusText() ==
                   "No appliance answered: every network interface is excluded";
        },
        kNetworkTimeoutMs));
    choice.SetExcluded("t2", false);
    ActionOf(main, "Rescan").trigger();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return InterfaceOf(main, "02-00-5E-00-53-0B") == "t2 (10.78.2.1)"; },
                        kNetworkTimeoutMs));
    EXPECT_EQ(InterfaceOf(main, "02-00-5E-00-53-0A"), "");
    choice.SetExcluded("t1", false);
}

}  // namespace
