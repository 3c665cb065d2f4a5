// The mark of MACs that claim the same IP address: in the table, through refreshes and Rescan,
// and the model's repaint notices for every cell whose mark changes.
#include <QIcon>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "app/ApplianceModel.h"
#include "platform/Latin1.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// What a MAC cell shows besides its text: whether it has an icon, and its tool tip as read.
struct Mark {
    bool icon = false;
    QString toolTip;
    bool operator==(const Mark&) const = default;
};

Mark MarkOf(const QAbstractItemModel& model, int row) {
    const QModelIndex cell = model.index(row, ApplianceModel::Mac);
    const QVariant icon = model.data(cell, Qt::DecorationRole);
    return {icon.canConvert<QIcon>() && !icon.value<QIcon>().isNull(),
            QTextDocumentFragment::fromHtml(model.data(cell, Qt::ToolTipRole).toString())
                .toPlainText()};
}

void PrintTo(const Mark& mark, std::ostream* out) {
    *out << (mark.icon ? "icon, " : "no icon, ") << '"' << mark.toolTip.toStdString() << '"';
}

const Mark kNone;
Mark Clash(const QString& others) {
    return {true, "IP address in use by " + others};
}

class AddressClashTest : public MainWindowTest {
protected:
    // The mark of the table's row with this caption, as the view reads it.
    Mark markOf(const QString& mac) {
        main().Appliances().FlushPendingRows();
        const QAbstractItemModel& shown = *list().model();
        for (int row = 0; row < shown.rowCount(); ++row) {
            if (shown.index(row, ApplianceModel::Mac).data().toString() == mac) {
                return MarkOf(shown, row);
            }
        }
        ADD_FAILURE() << "no row " << mac.toStdString();
        return {};
    }
};

const QString kA = "02-00-00-00-00-0A";
const QString kB = "02-00-00-00-00-0B";
const QString kC = "02-00-00-00-00-0C";

TEST_F(AddressClashTest, MarksFollowTheAddressesAndRescanClearsThem) {
    discovered({.mac = "02-00-00-00-00-0A", .ip = "10.0.0.1"});
    discovered({.mac = "02-00-00-00-00-0B", .ip = "10.0.0.2"});
    EXPECT_EQ(markOf(kA), kNone);
    discovered({.mac = "02-00-00-00-00-0C", .ip = "10.0.0.1"});
    EXPECT_EQ(markOf(kA), Clash(kC));
    EXPECT_EQ(markOf(kB), kNone);
    EXPECT_EQ(markOf(kC), Clash(kA));

    // C moves to B's address: A is alone again, B and C clash; the MAC's letter case is kept.
    QSignalSpy changed(&main().Appliances(), &QAbstractItemModel::dataChanged);
    discovered({.mac = "02-00-00-00-00-0c", .ip = "10.0.0.2"});
    EXPECT_EQ(markOf(kA), kNone);
    EXPECT_EQ(markOf(kB), Clash(kC));
    EXPECT_EQ(markOf(kC), Clash(kB));
    std::set<int> repainted;
    for (const QList<QVariant>& signal : changed) {
        const auto cell = signal[0].toModelIndex();
        if (cell.column() == ApplianceModel::Mac) {
            repainted.insert(cell.row());
        }
    }
    EXPECT_EQ(repainted, (std::set<int>{0, 1, 2})) << "each MAC cell whose mark changed";

    // An empty address claims nothing.
    discovered({.mac = "02-00-00-00-00-0B", .ip = ""});
    discovered({.mac = "02-00-00-00-00-0A", .ip = ""});
    EXPECT_EQ(markOf(kA), kNone);
    EXPECT_EQ(markOf(kB), kNone);

    action("Rescan")->trigger();
    discovered({.mac = "02-00-00-00-00-0A", .ip = "10.0.0.2"});
    EXPECT_EQ(markOf(kA), kNone) << "C's claim from before the Rescan is gone";
}

TEST_F(AddressClashTest, AWarningNamesTheFirstThreeOthersAsPlainText) {
    const char* const macs[] = {"02-00-00-00-00-01", "<b>02</b>", "02-00-00-00-00-03",
                                "02-00-00-00-00-04", "02-00-00-00-00-05"};
    for (const char* mac : macs) {
        discovered({.mac = mac, .ip = "10.0.0.9"});
    }
    EXPECT_EQ(markOf(macs[0]), Clash("<b>02</b>, 02-00-00-00-00-03, 02-00-00-00-00-04 and others"));
    EXPECT_EQ(markOf(macs[4]), Clash("02-00-00-00-00-01, <b>02</b>, 02-00-00-00-00-03 and others"));
    discovered({.mac = macs[1], .ip = "10.0.0.8"});
    discovered({.mac = macs[3], .ip = "10.0.0.8"});
    EXPECT_EQ(markOf(macs[0]), Clash("02-00-00-00-00-03, 02-00-00-00-00-05"));
    EXPECT_EQ(markOf(macs[1]), Clash("02-00-00-00-00-04"));
}

// Random claims over a few addresses, in groups small and large: after every reply, each shown
// MAC cell whose mark changed was announced, and every mark is what the addresses say.
TEST(AddressClashModelTest, EveryChangedMarkIsAnnounced) {
    ApplianceModel model;
    std::mt19937 random(20261213);
    constexpr int kMacs = 12;
    std::map<int, std::string> addressOf;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (int step = 0; step < 3000; ++step) {
        if (random() % 7 == 0) {
            model.FlushPendingRows();
        }
        std::vector<Mark> before;
        for (int row = 0; row < model.rowCount(); ++row) {
            before.push_back(MarkOf(model, row));
        }
        const int mac = static_cast<int>(random() % kMacs);
        // Mostly one address, so that its group grows past the named few.
        const std::string address = random() % 4 == 0 ? "10.0.0.1" : "10.0.0.0";
        addressOf[mac] = address;
        ApplianceModel::Row row;
        row[ApplianceModel::Mac] = "02-00-00-00-00-" + std::to_string(10 + mac);
        row[ApplianceModel::ConfigIP] = address;
        changed.clear();
        model.AddOrRefresh(row);

        std::set<int> announced;
        for (const QList<QVariant>& signal : changed) {
            if (signal[0].toModelIndex().column() == ApplianceModel::Mac) {
                announced.insert(signal[0].toModelIndex().row());
            }
        }
        for (int shown = 0; shown < static_cast<int>(before.size()); ++shown) {
            const Mark now = MarkOf(model, shown);
            ASSERT_TRUE(now == before[static_cast<std::size_t>(shown)] || announced.contains(shown))
                << "step " << step << ", row " << shown;
            const int self = std::stoi(model.RowAt(shown)[ApplianceModel::Mac].substr(15)) - 10;
            const auto sharing = std::count_if(addressOf.begin(), addressOf.end(), [&](auto& a) {
                return a.second == addressOf[self];
            });
            ASSERT_EQ(now.icon, sharing > 1) << "step " << step << ", row " << shown;
        }
    }
}

}  // namespace
