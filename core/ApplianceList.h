#pragma once

#include <string>

#include "core/ApplianceRow.h"
#include "net/Arrival.h"

namespace core {

class ApplianceListObserver;
class Collator;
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

    // Observers hear of every change in the order they were added.
    void AddObserver(ApplianceListObserver& observer);
    void RemoveObserver(ApplianceListObserver& observer);
};

}  // namespace core
