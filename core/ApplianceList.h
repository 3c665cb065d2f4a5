#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/AddressClashes.h"
#include "core/ApplianceRow.h"
#include "core/TwoSourceMark.h"
#include "net/Arrival.h"

namespace core {

class ApplianceListObserver;
class Collator;
class TableOrder;
class Timer;
class TimerFactory;

// The appliance list's rows: one per MAC, found without regard to ASCII letter case, shown in
// ascending order of their captions (the MAC as first received) by the collator. A new row sorts
// after the rows whose captions compare equal to it, as a stable re-sort of the whole list with
// it appended would place it.
//
// New rows wait until the event loop comes round (a zero-interval timer, or FlushPendingRows())
// and are then inserted in groups, so that a burst of replies does not cost one insertion per row
// in the views; the next reply for the same MAC finds them at once.
//
// A MAC whose IP address another MAC claims too, or whose replies came from two places, carries
// a warning mark with a note.
class ApplianceList {
public:
    ApplianceList(TimerFactory& timers, const Collator& collator);
    ~ApplianceList();
    ApplianceList(const ApplianceList&) = delete;
    ApplianceList& operator=(const ApplianceList&) = delete;

    // Writes every cell but the caption of the MAC's row, adding the row when there is none. The
    // caption of an existing row keeps the letter case in which it was first received.
    void AddOrRefresh(const ApplianceRow& row);
    // Notes where a reply for `mac` came from.
    void RecordSource(const std::string& mac, const net::Arrival& arrival);
    // Removes every row, shown or waiting, in one reset. The sources heard stay.
    void Clear();
    // Shows the rows still waiting.
    void FlushPendingRows();

    // The shown rows, in shown order.
    int Count() const;
    const ApplianceRow& RowAt(int row) const;
    // Where the row of `mac` (letter case ignored) is shown; -1 when it is not shown (yet).
    int ShownRowOf(const std::string& mac) const;
    // The warning on the MAC cell of shown row `row`; empty when it has none.
    std::string MarkNote(int row) const;

    // Observers hear of every change in the order they were added, after the table's orders
    // (core::TableOrder, which add themselves): a view of an order finds it current.
    void AddObserver(ApplianceListObserver& observer);
    void RemoveObserver(ApplianceListObserver& observer);
    void AddOrder(TableOrder& order);
    void RemoveOrder(TableOrder& order);

private:
    bool SortsBefore(std::string_view a, std::string_view b) const;
    // Where a caption goes among the shown rows: after every one that sorts before or equal.
    int UpperBound(std::string_view caption) const;
    // The shown position of the stored row `stored`.
    int ShownPosition(int stored) const;
    // Tells of the new marks of the shown rows among the stored rows `stored`.
    void MarksChanged(const std::vector<int>& stored);
    template <typename Call>
    void Tell(Call call);

    const Collator& collator_;
    std::unique_ptr<Timer> flushTimer_;
    std::vector<TableOrder*> orders_;
    std::vector<ApplianceListObserver*> observers_;
    std::vector<ApplianceRow> rows_;  // in arrival order; those from `shownRows_` on are waiting
    std::vector<int> order_;          // indices into rows_, in shown order
    std::size_t shownRows_ = 0;
    // Stored rows by their MACs, letter case ignored; looked up by MAC. The set holds row indices
    // only, hashed and compared through rows_, so that no MAC is stored twice.
    struct FoldedMacHash {
        using is_transparent = void;
        const std::vector<ApplianceRow>* rows;
        std::size_t operator()(std::string_view mac) const;
        std::size_t operator()(int stored) const;
    };
    struct FoldedMacEqual {
        using is_transparent = void;
        const std::vector<ApplianceRow>* rows;
        std::string_view MacOf(int stored) const;
        bool operator()(std::string_view a, std::string_view b) const;
        bool operator()(int a, int b) const { return (*this)(MacOf(a), MacOf(b)); }
        bool operator()(std::string_view a, int b) const { return (*this)(a, MacOf(b)); }
        bool operator()(int a, std::string_view b) const { return (*this)(MacOf(a), b); }
    };
    std::unordered_set<int, FoldedMacHash, FoldedMacEqual> byFoldedMac_;
    AddressClashes clashes_;  // by stored row
    TwoSourceMark twoSources_;
};

}  // namespace core
