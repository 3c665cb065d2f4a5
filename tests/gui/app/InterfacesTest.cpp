// Discovery on several cards, as the window sees it: which cards a request goes out of, the
// Interface column, the Interfaces menu and its remembered exclusions, the no-answer notice and
// the mark of a MAC heard from two places.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QTest>
#include <QTextDocumentFragment>
#include <vector>

#include "app/ApplianceModel.h"
#include "app/InterfaceChoice.h"
#include "core/frmUdpClient.h"
#include "tests/support/MainWindowFixture.h"

namespace {

const net::NetworkInterface kWired{3, "enp3s0", "10.77.0.1"};
const net::NetworkInterface kWireless{5, "wlp2s0", "192.168.1.5"};
const std::string kDiscover = "DISCOVER REQUEST%%%";

// The cards the window finds; set before the window starts, which asks for them at once.
std::vector<net::NetworkInterface>& Cards() {
    static std::vector<net::NetworkInterface> cards;
    return cards;
}

net::Arrival From(const std::string& source, const net::NetworkInterface& card) {
    return {source, 27374, card};
}

class InterfacesTest : public MainWindowTest {
protected:
    InterfacesTest()
        : MainWindowTest([](MainWindowSettings& settings) {
              Cards() = {kWired, kWireless};
              settings.listInterfaces = [] { return Cards(); };
              settings.noAnswerWait = std::chrono::milliseconds(50);
          }) {}

    ~InterfacesTest() override {
        InterfaceChoice choice;
        choice.SetExcluded(kWired.name, false);
        choice.SetExcluded(kWireless.name, false);
    }

    // The menu as it is when opened.
    QMenu& openedMenu() {
        auto* menu = main().findChild<QMenu*>("Interfaces");
        emit menu->aboutToShow();
        return *menu;
    }

    void rescan() {
        log_->sent.clear();
        log_->cards.clear();
        action("Rescan")->trigger();
    }

    QVariant macCell(const QString& mac, int role) {
        ApplianceModel& model = main().Appliances();
        model.FlushPendingRows();
        return model.data(model.index(model.ShownRowOf(mac.toStdString()), 0), role);
    }
};

TEST_F(InterfacesTest, DiscoveryLeavesByEveryCardAndCommandsOnlyByTheCardOfTheMacsLastReply) {
    EXPECT_EQ(sent(), std::vector<std::string>({kDiscover, kDiscover}));
    EXPECT_EQ(log_->cards, std::vector<unsigned>({3, 5}));

    discovered({});
    reply(DiscoverResponse({.mac = "02-00-5E-00-53-01", .ip = "192.168.1.40"}),
          From("192.168.1.40", kWireless));
    reply(DiscoverResponse({}), From("10.77.0.21", kWired));
    EXPECT_EQ(row("02-1A-2B-3C-4D-5E").last(), "enp3s0 (10.77.0.1)");
    EXPECT_EQ(row("02-00-5E-00-53-01").last(), "wlp2s0 (192.168.1.5)");

    client().SendReboot("02-1a-2b-3c-4d-5e");
    client().SendConfigure("02-00-5E-00-53-01", "192.168.1.41", "r", "27374", "24", "");
    client().SendReboot("02-00-00-00-00-99");  // never heard of: as the routing table picks
    EXPECT_EQ(std::vector<unsigned>(log_->cards.end() - 3, log_->cards.end()),
              std::vector<unsigned>({3, 5, 0}));
}

TEST_F(InterfacesTest, ExcludedCardsGetNoDiscoveryAndStayExcludedForTheNextWindow) {
    QMenu& menu = openedMenu();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), "enp3s0 (10.77.0.1)");
    QAction* wireless = menu.findChild<QAction*>("Interface_wlp2s0");
    ASSERT_NE(wireless, nullptr);
    EXPECT_TRUE(wireless->isChecked());
    wireless->trigger();
    rescan();
    EXPECT_EQ(log_->cards, std::vector<unsigned>({3}));
    EXPECT_TRUE(InterfaceChoice().IsExcluded("wlp2s0"));

    // A card that comes later is offered, checked; the excluded one stays unchecked.
    Cards().push_back({7, "tun0", ""});
    QMenu& again = openedMenu();
    ASSERT_EQ(again.actions().size(), 3);
    EXPECT_FALSE(again.findChild<QAction*>("Interface_wlp2s0")->isChecked());
    EXPECT_TRUE(again.findChild<QAction*>("Interface_tun0")->isChecked());
    again.findChild<QAction*>("Interface_enp3s0")->trigger();
    again.findChild<QAction*>("Interface_tun0")->trigger();
    rescan();
    EXPECT_TRUE(sent().empty());
}

TEST_F(InterfacesTest, StatusSaysWhenNobodyAnsweredAndNamesTheCardsTried) {
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return main().StatusText() == "No appliance answered on enp3s0, wlp2s0"; }));

    main().SetStatusText("before");
    rescan();
    discovered({});
    QTest::qWait(150);
    EXPECT_EQ(main().StatusText(), "before");

    // Shown, the notice gives way to what it replaced when an answer comes after all.
    rescan();
    ASSERT_TRUE(QTest::qWaitFor([this] { return main().StatusText().startsWith("No appliance"); }));
    discovered({});
    EXPECT_EQ(main().StatusText(), "before");

    Cards().clear();
    rescan();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return main().StatusText() == "No network interface can broadcast"; }));
    EXPECT_EQ(sent(), std::vector<std::string>({kDiscover}));
}

TEST_F(InterfacesTest, AMacHeardFromTwoPlacesIsMarkedForTheProgramsLife) {
    const QString mac = "02-1A-2B-3C-4D-5E";
    reply(DiscoverResponse({}), From("10.77.0.21", kWired));
    reply(DiscoverResponse({}), From("10.77.0.21", kWired));
    EXPECT_FALSE(macCell(mac, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(macCell(mac, Qt::DecorationRole).isValid());

    // The same address on another card counts as another place.
    reply(DiscoverResponse({.mac = "02-1a-2b-3c-4d-5e"}), From("10.77.0.21", kWireless));
    // The tool tip is plain text made into markup.
    const QString tip =
        QTextDocumentFragment::fromHtml(macCell(mac, Qt::ToolTipRole).toString()).toPlainText();
    EXPECT_TRUE(tip.contains("10.77.0.21 on enp3s0 and 10.77.0.21 on wlp2s0")) << tip.toStdString();
    EXPECT_FALSE(macCell(mac, Qt::DecorationRole).value<QIcon>().isNull());
    // The icon takes room from the MAC: its column opens to its widest.
    EXPECT_EQ(list().header()->sectionSize(0), 150);

    rescan();
    reply(DiscoverResponse({}), From("10.77.0.21", kWired));
    EXPECT_EQ(
        QTextDocumentFragment::fromHtml(macCell(mac, Qt::ToolTipRole).toString()).toPlainText(),
        tip);
}

}  // namespace
