// The table's order and filter over the appliance list, without a toolkit: how each column
// sorts, what the filter matches, where an arriving or refreshed row goes, and that the order is
// current before anyone else hears of a change of the list.
#include "core/TableOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ApplianceList.h"
#include "core/TableOrderObserver.h"
#include "tests/support/ListFakes.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// A list, an order over it, and what the order's view hears.
class OrderHarness : public core::TableOrderObserver {
public:
    OrderHarness() { order.SetObserver(this); }

    // A row whose caption is `mac` and whose cell `column` holds `cell`.
    void reply(const std::string& mac, int column = core::ServerRef, const std::string& cell = "") {
        core::ApplianceRow row{mac, "80", "", "255.255.255.0", "", "ref", "0", "eth0"};
        row[static_cast<std::size_t>(column)] = cell;
        list.AddOrRefresh(row);
        list.FlushPendingRows();
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> captions;
        for (int row = 0; row < order.Count(); ++row) {
            captions.push_back(list.RowAt(order.ListRow(row))[core::Mac]);
        }
        return captions;
    }

    core_test::FakeTimers timers;
    core_test::PunctuationBlindCollator collator;
    core::ApplianceList list{timers, collator};
    core::TableOrder order{list, collator};
    std::vector<std::string> heard;

private:
    void RowsAboutToBeInserted(int, int) override {}
    void RowsInserted(int first, int last) override {
        heard.push_back("inserted " + std::to_string(first) + "-" + std::to_string(last));
    }
    void RowsChanged(int first, int, bool marksOnly) override {
        heard.push_back((marksOnly ? "marks of " : "cells of ") + std::to_string(first));
    }
    void AboutToReset() override {}
    void Reset() override { heard.push_back("reset"); }
    void RowAboutToBeRemoved(int) override {}
    void RowRemoved(int row) override { heard.push_back("removed " + std::to_string(row)); }
    void RowAboutToBeMoved(int, int) override {}
    void RowMoved(int from, int before) override {
        heard.push_back("moved " + std::to_string(from) + " before " + std::to_string(before));
    }
    void AboutToRearrange() override {}
    void Rearranged() override { heard.push_back("rearranged"); }
};

// Each case gives rows 02-01, 02-02, ... (so the list's own order is the order given) one cell;
// a third row, where a case gives two, keeps the harness's cells (mask 255.255.255.0, no gateway).
TEST(TableOrderSort, EachColumnSortsByItsOwnRule) {
    struct Case {
        const char* name;
        int column;
        bool ascending;
        std::vector<std::string> cells;
        std::vector<int> order;  // the rows, 1-based as their captions
    };
    const Case cases[] = {
        {"PortsAsNumbers", core::ConfigPort, true, {"80", "1000", "9"}, {3, 1, 2}},
        {"NumbersThenEmptyThenTexts",
         core::ConfigPort,
         true,
         {"web", "", "80", "-1"},
         {3, 2, 4, 1}},
        {"AddressesByValue",
         core::ConfigIP,
         true,
         {"10.0.0.10", "10.0.0.9", "9.255.255.255", "10.0.0.256"},
         {3, 2, 1, 4}},
        {"MasksByValue", core::ConfigMask, true, {"255.255.255.1", "255.0.0.0"}, {2, 3, 1}},
        {"GatewaysByValue", core::Gateway, true, {"10.1.0.1", "10.0.9.1"}, {2, 1, 3}},
        {"TextsInTheCollatorsOrder",
         core::ServerRef,
         true,
         {"rack-b", "rack-a", "Rack"},
         {3, 2, 1}},
        {"EqualTextsInListOrder", core::ServerRef, true, {"rack-b", "rackb", "rack-a"}, {3, 1, 2}},
        {"DescendingKeepsTiesInListOrder",
         core::ServerRef,
         false,
         {"rack-b", "rackb", "rack-a"},
         {1, 2, 3}},
        {"MacIsTheListsOrder", core::Mac, false, {}, {3, 2, 1}},
        {"OutOfRangeIsTheListsOrder", core::kColumnCount, false, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderHarness h;
        const std::size_t rows = std::max<std::size_t>(c.cells.size(), 3);
        for (std::size_t row = 0; row < rows; ++row) {
            const std::string mac = "02-0" + std::to_string(row + 1);
            if (row < c.cells.size()) {
                h.reply(mac, c.column, c.cells[row]);
            } else {
                h.reply(mac);
            }
        }
        h.order.Sort(c.column, c.ascending);
        std::vector<std::string> expected;
        for (const int row : c.order) {
            expected.push_back("02-0" + std::to_string(row));
        }
        EXPECT_THAT(h.shown(), ElementsAreArray(expected));
    }
}

TEST(TableOrderFilter, MatchesAnyCellLetterCaseIgnored) {
    struct Case {
        const char* name;
        std::u16string text;  // as the front-end folds it
        std::vector<std::string> shown;
    };
    // 02-01: ServerRef "Rack-West"; 02-02: "\xC9tage" (E acute); 02-03: "5\xB5s" (micro sign).
    const Case cases[] = {
        {"EmptyKeepsAll", u"", {"02-01", "02-02", "02-03"}},
        {"AsciiCaseIgnored", u"rack-w", {"02-01"}},
        {"Latin1CaseIgnored", u"\u00E9tage", {"02-02"}},
        {"MicroSignFoldsToMu", u"5\u03BCs", {"02-03"}},
        {"AnyCell", u"02-0", {"02-01", "02-02", "02-03"}},
        {"NotAcrossCells", u"west0", {}},
        {"BeyondLatin1MatchesNothing", u"\u0100", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderHarness h;
        h.reply("02-01", core::ServerRef, "Rack-West");
        h.reply("02-02", core::ServerRef, "\xC9tage");
        h.reply("02-03", core::ServerRef, "5\xB5s");
        h.order.SetFilter(c.text);
        EXPECT_EQ(h.order.IsFiltering(), !c.text.empty());
        EXPECT_THAT(h.shown(), ElementsAreArray(c.shown));
    }
}

// Sorted by ServerRef and filtered to "rack", a row goes where a fresh sort would put it, and
// the view hears of it as one step.
class TableOrderKeptUp : public ::testing::Test {
protected:
    TableOrderKeptUp() {
        h.reply("02-01", core::ServerRef, "rack-c");
        h.reply("02-02", core::ServerRef, "shelf");
        h.reply("02-03", core::ServerRef, "rack-a");
        h.order.Sort(core::ServerRef, true);
        h.order.SetFilter(u"rack");
        h.heard.clear();
    }
    OrderHarness h;
};

TEST_F(TableOrderKeptUp, ArrivingAndRefreshedRowsAreEachOneStep) {
    struct Step {
        const char* name;
        std::string mac;
        std::string serverRef;
        std::vector<std::string> heard;
        std::vector<std::string> shown;
    };
    const Step steps[] = {
        {"ArrivalBetween", "02-04", "rack-b", {"inserted 1-1"}, {"02-03", "02-04", "02-01"}},
        {"ArrivalFilteredOut", "02-05", "floor", {}, {"02-03", "02-04", "02-01"}},
        {"RefreshInPlace", "02-04", "rack-bb", {"cells of 1"}, {"02-03", "02-04", "02-01"}},
        {"RefreshMoves",
         "02-03",
         "rack-d",
         {"moved 0 before 3", "cells of 2"},
         {"02-04", "02-01", "02-03"}},
        {"RefreshLeavesTheFilter", "02-01", "attic", {"removed 1"}, {"02-04", "02-03"}},
        {"RefreshJoinsTheFilter",
         "02-02",
         "rack-0",
         {"inserted 0-0", "cells of 0"},
         {"02-02", "02-04", "02-03"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        h.heard.clear();
        h.reply(step.mac, core::ServerRef, step.serverRef);
        EXPECT_THAT(h.heard, ElementsAreArray(step.heard));
        EXPECT_THAT(h.shown(), ElementsAreArray(step.shown));
    }
}

TEST_F(TableOrderKeptUp, SortAndFilterAreOneRearrangementAndAnUnchangedFilterNone) {
    h.order.SetFilter(u"rack");
    EXPECT_THAT(h.heard, IsEmpty());
    h.order.Sort(core::ServerRef, false);
    h.order.SetFilter(u"");
    EXPECT_THAT(h.heard, ElementsAre("rearranged", "rearranged"));
    EXPECT_THAT(h.shown(), ElementsAre("02-02", "02-01", "02-03"));
}

TEST_F(TableOrderKeptUp, ResetOfTheListStartsTheKeysAfresh) {
    h.list.Clear();
    EXPECT_THAT(h.heard, ElementsAre("reset"));
    EXPECT_EQ(h.order.Count(), 0);
    h.reply("02-09", core::ServerRef, "rack-y");
    h.reply("02-08", core::ServerRef, "rack-z");
    EXPECT_THAT(h.shown(), ElementsAre("02-09", "02-08"));
}

// A view of the list that was there before the order still finds the order current when it
// hears of a change: the list tells its orders first.
TEST(TableOrderFirst, IsCurrentWhenTheListsObserversHear) {
    struct Watcher : core::ApplianceListObserver {
        const core::TableOrder* order = nullptr;
        std::vector<int> counts;
        void RowsAboutToBeInserted(int, int) override {}
        void RowsInserted(int, int) override { counts.push_back(order->Count()); }
        void RowsChanged(int, int, bool) override {}
        void AboutToReset() override {}
        void Reset() override { counts.push_back(order->Count()); }
    };
    core_test::FakeTimers timers;
    core_test::PunctuationBlindCollator collator;
    core::ApplianceList list{timers, collator};
    Watcher watcher;
    list.AddObserver(watcher);
    core::TableOrder order{list, collator};
    watcher.order = &order;

    list.AddOrRefresh({"02-01", "80", "", "", "", "", "", ""});
    list.AddOrRefresh({"02-02", "80", "", "", "", "", "", ""});
    list.FlushPendingRows();
    list.Clear();
    EXPECT_THAT(watcher.counts, ElementsAre(2, 0));
    list.RemoveObserver(watcher);
}

// A window's children end in the order they were made: the list (in the model) before the
// order (in the proxy). The order must not reach for the list then; the sanitizer build sees it.
TEST(TableOrderLifetime, MayOutliveItsList) {
    core_test::FakeTimers timers;
    core_test::PunctuationBlindCollator collator;
    auto list = std::make_unique<core::ApplianceList>(timers, collator);
    core::TableOrder order{*list, collator};
    list.reset();
    EXPECT_EQ(order.Count(), 0);
}

}  // namespace
