// The table's own proxy kept up row by row: after any mix of arrivals, refreshes, sorts and
// filters it shows what arranging the list afresh shows, announces every change consistently and
// keeps a held row on its appliance.
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <random>
#include <string>

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"

namespace {

QStringList Shown(const ApplianceTableProxy& table) {
    QStringList captions;
    for (int row = 0; row < table.rowCount(); ++row) {
        captions << table.index(row, ApplianceModel::Mac).data().toString();
    }
    return captions;
}

TEST(ApplianceTableProxyTest, KeptUpRowByRowItShowsWhatArrangingAfreshShows) {
    std::mt19937 random(20261213);
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    ApplianceModel appliances;
    ApplianceTableProxy table(appliances);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto reply = [&] {
        const std::string n = std::to_string(pick(40));
        appliances.AddOrRefresh({"02-00-00-00-00-" + n, std::to_string(pick(5) * 1000),
                                 "10.0." + std::to_string(pick(3)) + "." + n, "255.255.255.0",
                                 pick(4) == 0 ? "" : "10.0.0.1",
                                 pick(2) == 0 ? "Rack" + n : "rack-" + std::to_string(pick(3)),
                                 "Yes"});
    };
    const QString filters[] = {"", "rack", "0.0", "-1", "RACK-2"};
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    QString filter;
    QPersistentModelIndex held;
    QString heldCaption;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        switch (pick(4)) {
            case 0:  // a burst, shown together
                for (int count = pick(6); count >= 0; --count) {
                    reply();
                }
                appliances.FlushPendingRows();
                break;
            case 1:  // one reply: a new row or a refreshed one
                reply();
                appliances.FlushPendingRows();
                break;
            case 2:
                column = pick(ApplianceModel::kColumnCount + 1) - 1;
                order = pick(2) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
                table.sort(column, order);
                break;
            default:
                filter = filters[pick(std::size(filters))];
                table.SetFilterText(filter);
                break;
        }
        // The row held (as a view holds its current row) stays on its appliance while shown.
        if (held.isValid()) {
            EXPECT_EQ(held.data().toString(), heldCaption);
        }
        if (table.rowCount() > 0 && pick(3) == 0) {
            held = table.index(pick(table.rowCount()), ApplianceModel::Mac);
            heldCaption = held.data().toString();
        }

        ApplianceTableProxy afresh(appliances);
        afresh.sort(column, order);
        afresh.SetFilterText(filter);
        ASSERT_EQ(Shown(table), Shown(afresh));
    }
}

}  // namespace
