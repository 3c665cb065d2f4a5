// The whole application in-process, in the tool's namespace of the two-card lab (started by
// cards_lab_test.py): commands go out only of the card the appliance answered on, excluded cards
// get no discovery, replies from two places and clashing addresses are marked, and silence names
// the cards tried. The script runs each test beside its own simulators and checks their logs.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTextDocumentFragment>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "app/InterfaceChoice.h"
#include "core/frmUdpClient.h"
#include "net/UdpSender.h"
#include "tests/support/MainWindowParts.h"

namespace {

constexpr int kNetworkTimeoutMs = 5000;

// A cell of the MAC's row once the rows waiting are shown; invalid while the MAC is not listed.
QVariant CellOf(TMain& main, const std::string& mac, ApplianceModel::Column column,
                int role = Qt::DisplayRole) {
    ApplianceModel& model = main.Appliances();
    model.FlushPendingRows();
    const int row = model.ShownRowOf(mac);
    return row < 0 ? QVariant() : model.data(model.index(row, column), role);
}

QString InterfaceOf(TMain& main, const std::string& mac) {
    return CellOf(main, mac, ApplianceModel::Interface).toString();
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
            return CellOf(main, "02-00-5E-00-53-0B", ApplianceModel::ConfigIP).toString() ==
                   "10.78.2.21";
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

// The MAC cell's tool tip as the user reads it.
QString MarkOf(TMain& main, const std::string& mac) {
    return QTextDocumentFragment::fromHtml(
               CellOf(main, mac, ApplianceModel::Mac, Qt::ToolTipRole).toString())
        .toPlainText();
}

TEST(CardsInLabTest, AMacOnBothCardsAndAnAddressClaimedTwiceAreMarked) {
    Application app(std::make_unique<net::UdpSender>(), MainWindowSettings());
    app.Start();
    TMain& main = app.Main();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString twice = MarkOf(main, "02-00-5E-00-53-0C");
            return twice.contains("IP address in use by 02-00-5E-00-53-0D") &&
                   twice.contains("10.78.1.2 on t1") && twice.contains("10.78.2.2 on t2") &&
                   MarkOf(main, "02-00-5E-00-53-0D")
                       .contains("IP address in use by 02-00-5E-00-53-0C");
        },
        kNetworkTimeoutMs))
        << MarkOf(main, "02-00-5E-00-53-0C").toStdString() << " / "
        << MarkOf(main, "02-00-5E-00-53-0D").toStdString();
}

TEST(CardsInLabTest, WhenNothingAnswersTheStatusNamesTheCardsTried) {
    Application app(std::make_unique<net::UdpSender>(), MainWindowSettings());
    app.Start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app.Main().StatusText() == "No appliance answered on t1, t2"; },
        kNetworkTimeoutMs))
        << app.Main().StatusText().toStdString();
}

}  // namespace
