/*
 * Keeps the appliance rows in storage in arrival order and shows them through order_, a list of
 * storage indexes sorted by MAC with the collator. New rows wait beyond shownRows_ until a
 * zero-interval timer runs FlushPendingRows, which merges them into order_ and announces each
 * inserted run. Changes to rows already shown are announced at once. A case-folding hash set of
 * storage indexes finds a row by MAC, AddressClashes marks rows that share an address, and
 * twoSources_ notes rows answering from two places. Every notification goes through Tell.
 */
#include "core/ApplianceList.h"

#include <algorithm>
#include <chrono>

#include "base/AsciiText.h"
#include "core/ApplianceListObserver.h"
#include "core/Collator.h"
#include "core/TableOrder.h"
#include "core/Timer.h"

namespace core {

// Case is folded before each byte, so MACs that differ only in case hash alike, which matches
// FoldedMacEqual. The int overload hashes a stored row's MAC, so the set of indexes can be
// searched by MAC text.
std::size_t ApplianceList::FoldedMacHash::operator()(std::string_view mac) const {
    std::size_t hash = 14695981039346656037U;  // FNV-1a
    for (const char c : mac) {
        hash = (hash ^ static_cast<unsigned char>(base::FoldCase(c))) * 1099511628211U;
    }
    return hash;
}

std::size_t ApplianceList::FoldedMacHash::operator()(int stored) const {
    return (*this)((*rows)[static_cast<std::size_t>(stored)][Mac]);
}

std::string_view ApplianceList::FoldedMacEqual::MacOf(int stored) const {
    return (*rows)[static_cast<std::size_t>(stored)][Mac];
}

bool ApplianceList::FoldedMacEqual::operator()(std::string_view a, std::string_view b) const {
    return base::EqualIgnoringCase(a, b);
}

// A zero-interval timer rather than a posted call: timers come round once per pass of the event
// loop, after the posted deliveries of that pass, and before the views paint.
ApplianceList::ApplianceList(TimerFactory& timers, const Collator& collator)
    : collator_(collator),
      flushTimer_(timers.MakeTimer([this] { FlushPendingRows(); })),
      byFoldedMac_(0, FoldedMacHash{&rows_}, FoldedMacEqual{&rows_}) {}

// An order may outlive the list when their owners end in that order (a window's children).
ApplianceList::~ApplianceList() {
    for (TableOrder* order : orders_) {
        order->ListEnded();
    }
}

// Orders hear each change before the other observers.
template <typename Call>
void ApplianceList::Tell(Call call) {
    for (TableOrder* order : orders_) {
        call(*order);
    }
    for (ApplianceListObserver* observer : observers_) {
        call(*observer);
    }
}

void ApplianceList::AddOrRefresh(const ApplianceRow& row) {
    const auto found = byFoldedMac_.find(std::string_view(row[Mac]));
    // Found without regard to case, so a MAC spelled in other case refreshes the same row.
    if (found == byFoldedMac_.end()) {
        rows_.push_back(row);
        const int stored = static_cast<int>(rows_.size() - 1);
        byFoldedMac_.insert(stored);
        // The new row is not announced now; FlushPendingRows shows it together with every other
        // waiting row.
        flushTimer_->Start(std::chrono::milliseconds(0));
        MarksChanged(clashes_.Claim(stored, row[ConfigIP]));
        return;
    }
    const int stored = *found;
    ApplianceRow& existing = rows_[static_cast<std::size_t>(stored)];
    std::copy(row.begin() + 1, row.end(), existing.begin() + 1);
    // Waiting rows were never announced, so only shown rows get RowsChanged; false here for cells,
    // true below for marks.
    if (static_cast<std::size_t>(stored) < shownRows_) {
        const int shown = ShownPosition(stored);
        Tell([shown](ApplianceListObserver& o) { o.RowsChanged(shown, shown, false); });
    }
    MarksChanged(clashes_.Claim(stored, row[ConfigIP]));
}

void ApplianceList::MarksChanged(const std::vector<int>& stored) {
    for (const int changed : stored) {
        // Waiting rows are skipped; their marks show once they are flushed.
        if (static_cast<std::size_t>(changed) < shownRows_) {
            const int shown = ShownPosition(changed);
            Tell([shown](ApplianceListObserver& o) { o.RowsChanged(shown, shown, true); });
        }
    }
}

void ApplianceList::RecordSource(const std::string& mac, const net::Arrival& arrival) {
    // The row is repainted only when Record reports a change, and only if the row is shown.
    if (!twoSources_.Record(mac, arrival)) {
        return;
    }
    if (const int shown = ShownRowOf(mac); shown >= 0) {
        Tell([shown](ApplianceListObserver& o) { o.RowsChanged(shown, shown, true); });
    }
}

void ApplianceList::Clear() {
    flushTimer_->Stop();
    Tell([](ApplianceListObserver& o) { o.AboutToReset(); });
    // The storage goes too: a burst of forged MACs must not leave its size behind.
    byFoldedMac_ = decltype(byFoldedMac_)(0, FoldedMacHash{&rows_}, FoldedMacEqual{&rows_});
    rows_ = {};
    order_ = {};
    shownRows_ = 0;
    clashes_.Clear();
    Tell([](ApplianceListObserver& o) { o.Reset(); });
}

// The waiting rows, sorted stably among themselves, merge after the shown rows that compare
// equal: the order of inserting them one by one. Each run of them that lands in one place is
// one insertion.
void ApplianceList::FlushPendingRows() {
    flushTimer_->Stop();
    // Nothing waits: every stored row is already in order_.
    if (shownRows_ == rows_.size()) {
        return;
    }
    struct Waiting {
        int stored;
        std::string_view caption;
        int place = 0;  // among the rows shown before this flush
    };
    std::vector<Waiting> waiting;
    waiting.reserve(rows_.size() - shownRows_);
    for (std::size_t i = shownRows_; i < rows_.size(); ++i) {
        waiting.push_back({static_cast<int>(i), rows_[i][Mac]});
    }
    // A stable sort, so waiting rows that compare equal keep their arrival order.
    std::stable_sort(waiting.begin(), waiting.end(), [this](const Waiting& a, const Waiting& b) {
        return SortsBefore(a.caption, b.caption);
    });
    for (Waiting& w : waiting) {
        w.place = UpperBound(w.caption);
    }
    shownRows_ = rows_.size();

    int inserted = 0;
    // Example: shown A, C, E and waiting B1, B2, D get the places 1, 1, 2. The B run goes in at
    // 1..2, then D at 2 + 2 = 4, which gives A, B1, B2, C, D, E.
    for (auto run = waiting.begin(); run != waiting.end();) {
        const auto end = std::find_if(run, waiting.end(), [place = run->place](const Waiting& w) {
            return w.place != place;
        });
        const int first = run->place + inserted;
        const int last = first + static_cast<int>(end - run) - 1;
        Tell([first, last](ApplianceListObserver& o) { o.RowsAboutToBeInserted(first, last); });
        std::vector<int> stored;
        stored.reserve(static_cast<std::size_t>(end - run));
        std::transform(run, end, std::back_inserter(stored),
                       [](const Waiting& w) { return w.stored; });
        order_.insert(order_.begin() + first, stored.begin(), stored.end());
        Tell([first, last](ApplianceListObserver& o) { o.RowsInserted(first, last); });
        inserted += last - first + 1;
        run = end;
    }
}

bool ApplianceList::SortsBefore(std::string_view a, std::string_view b) const {
    return collator_.Compare(a, b) < 0;
}

int ApplianceList::UpperBound(std::string_view caption) const {
    int low = 0;
    int high = static_cast<int>(order_.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // Equal captions go to the right: for shown MACs A, B, B, C and the caption B, the result
        // is 3.
        if (SortsBefore(caption, RowAt(middle)[Mac])) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Requires a shown row. It starts just past the MACs that compare equal and walks back to the
// entry, so its cost grows with the number of such rows.
int ApplianceList::ShownPosition(int stored) const {
    int position = UpperBound(rows_[static_cast<std::size_t>(stored)][Mac]);
    while (order_[static_cast<std::size_t>(--position)] != stored) {
    }
    return position;
}

// Counts shown rows only; rows waiting for the flush are not counted.
int ApplianceList::Count() const {
    return static_cast<int>(order_.size());
}

const ApplianceRow& ApplianceList::RowAt(int row) const {
    return rows_[static_cast<std::size_t>(order_[static_cast<std::size_t>(row)])];
}

int ApplianceList::ShownRowOf(const std::string& mac) const {
    const auto found = byFoldedMac_.find(std::string_view(mac));
    // Also -1 for a row that is still waiting.
    if (found == byFoldedMac_.end() || static_cast<std::size_t>(*found) >= shownRows_) {
        return -1;
    }
    return ShownPosition(*found);
}

// An address clash, replies from two places, or both, a line each.
std::string ApplianceList::MarkNote(int row) const {
    const int stored = order_[static_cast<std::size_t>(row)];
    std::string note;
    if (clashes_.Clashes(stored)) {
        note = clashes_.Warning(stored, [this](int other) {
            return std::string_view(rows_[static_cast<std::size_t>(other)][Mac]);
        });
    }
    if (const std::string places = twoSources_.Note(rows_[static_cast<std::size_t>(stored)][Mac]);
        !places.empty()) {
        // With both present, the clash warning comes first, then a newline, then the two-places
        // note.
        note += note.empty() ? places : "\n" + places;
    }
    return note;
}

void ApplianceList::AddObserver(ApplianceListObserver& observer) {
    observers_.push_back(&observer);
}

void ApplianceList::RemoveObserver(ApplianceListObserver& observer) {
    // Removes every entry for this observer.
    std::erase(observers_, &observer);
}

void ApplianceList::AddOrder(TableOrder& order) {
    orders_.push_back(&order);
}

void ApplianceList::RemoveOrder(TableOrder& order) {
    std::erase(orders_, &order);
}

}  // namespace core
