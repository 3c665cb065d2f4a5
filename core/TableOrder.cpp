/*
 * Keeps two vectors of list row indices: ordered_ holds every row in display order, and shown_
 * holds the filter-accepted subsequence in the same order. Full rebuilds (construction, Sort,
 * Reset) run Arrange and then Filter, while a filter change reruns only Filter. List events shift
 * and merge indices in place and report each change to the single observer as a before/after pair;
 * wholesale changes are bracketed by Rearrange. Before is the one ordering every binary search
 * shares: the sort column's key first, then the list row, so no two rows tie.
 */
#include "core/TableOrder.h"

#include <algorithm>
#include <numeric>

#include "core/ApplianceList.h"
#include "core/TableOrderObserver.h"

namespace core {

TableOrder::TableOrder(ApplianceList& list, const Collator& collator)
    : list_(&list), keys_(list, collator) {
    // Registered with the list first, then the rows are arranged from the list's current count.
    list.AddOrder(*this);
    Arrange();
}

TableOrder::~TableOrder() {
    // After ListEnded the list is gone, so it is not unregistered.
    if (list_ != nullptr) {
        list_->RemoveOrder(*this);
    }
}

template <typename Call>
void TableOrder::Tell(Call call) {
    if (observer_ != nullptr) {
        call(*observer_);
    }
}

void TableOrder::SetFilter(std::u16string_view text) {
    std::string needle = TableRowKeys::FoldNeedle(text);
    // A text that folds to the current needle changes nothing and tells the observer nothing.
    if (needle == needle_) {
        return;
    }
    Rearrange([&] {
        needle_ = std::move(needle);
        Filter();
    });
}

void TableOrder::Sort(int column, bool ascending) {
    Rearrange([&] {
        // A column past the last becomes -1. A negative column is kept as given, and every test of
        // sortColumn_ >= 0 also reads it as unsorted.
        sortColumn_ = column < kColumnCount ? column : -1;
        ascending_ = ascending;
        Arrange();
    });
}

template <typename Change>
void TableOrder::Rearrange(Change change) {
    Tell([](TableOrderObserver& o) { o.AboutToRearrange(); });
    change();
    Tell([](TableOrderObserver& o) { o.Rearranged(); });
}

int TableOrder::ShownPlace(int row) const {
    if (InListOrder()) {
        // In list order shown_ is 0..n-1, so the place equals the row; a row past the end gives
        // -1.
        return row < static_cast<int>(shown_.size()) ? row : -1;
    }
    // A scan rather than a map kept by row: it is asked for a changed row or two at a time, and
    // a map would cost as much to keep through every insert, sort and filter.
    const auto at = std::find(shown_.begin(), shown_.end(), row);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}

bool TableOrder::Before(int left, int right) const {
    // Descending flips only the key comparison. Equal keys fall back to left < right in either
    // direction.
    if (sortColumn_ >= 0) {
        if (keys_.RowLess(sortColumn_, left, right)) {
            return ascending_;
        }
        if (keys_.RowLess(sortColumn_, right, left)) {
            return !ascending_;
        }
    }
    return left < right;
}

bool TableOrder::Accepted(int row) const {
    return needle_.empty() || keys_.RowContains(row, needle_);
}

void TableOrder::Arrange() {
    const auto rows = static_cast<std::size_t>(list_->Count());
    ordered_.reserve(TableRowKeys::RoomFor(rows));
    ordered_.resize(rows);
    std::iota(ordered_.begin(), ordered_.end(), 0);
    if (sortColumn_ >= 0) {
        keys_.OrderValues(sortColumn_, orderValues_);
        // Sorts on precomputed values indexed by list row, the same order as Before without a key
        // lookup per comparison. With equal values, rows 3 and 1 give 1 first in either direction.
        std::sort(ordered_.begin(), ordered_.end(),
                  [&values = orderValues_, ascending = ascending_](int left, int right) {
                      const auto order = values[static_cast<std::size_t>(left)] <=>
                                         values[static_cast<std::size_t>(right)];
                      return order != 0 ? (ascending ? order < 0 : order > 0) : left < right;
                  });
    }
    Filter();
}

void TableOrder::Filter() {
    shown_.clear();
    shown_.reserve(TableRowKeys::RoomFor(ordered_.size()));
    // copy_if keeps the order, so shown_ stays a subsequence of ordered_.
    std::copy_if(ordered_.begin(), ordered_.end(), std::back_inserter(shown_),
                 [this](int row) { return Accepted(row); });
}

// The order places new rows once the list has them.
void TableOrder::RowsAboutToBeInserted(int /*first*/, int /*last*/) {}

void TableOrder::RowsInserted(int first, int last) {
    // Keys come first so Before can compare the new rows. Existing indices at or after first then
    // move up by count: with first=2 and last=3, old rows 2, 3 and 4 become 4, 5 and 6.
    keys_.Inserted(first, last);
    const int count = last - first + 1;
    for (std::vector<int>* rows : {&ordered_, &shown_}) {
        for (int& row : *rows) {
            row += row >= first ? count : 0;
        }
    }
    std::vector<int> added(static_cast<std::size_t>(count));
    std::iota(added.begin(), added.end(), first);
    const auto before = [this](int left, int right) { return Before(left, right); };
    // Sorted, so the merge below can take the new rows from the greatest down.
    std::sort(added.begin(), added.end(), before);
    // Merged from the back, each new row placed by binary search: a row arriving in a long list
    // costs one move of the rows after it and a few comparisons.
    const auto merged = static_cast<std::ptrdiff_t>(ordered_.size());
    ordered_.resize(ordered_.size() + added.size());
    auto unmerged = ordered_.begin() + merged;
    auto write = ordered_.end();
    for (auto row = added.rbegin(); row != added.rend(); ++row) {
        // Only the unmerged prefix is searched, since greater new rows sit past it. Merging new
        // rows 1 and 3 into [0,2,4]: 3 goes before 4 to give [0,2,_,3,4], then 1 goes before 2 to
        // give [0,1,2,3,4].
        const auto at = std::lower_bound(ordered_.begin(), unmerged, *row, before);
        write = std::move_backward(at, unmerged, write);
        *--write = *row;
        unmerged = at;
    }

    // Each run of new rows that falls between the same two shown rows goes in as one insert.
    std::erase_if(added, [this](int row) { return !Accepted(row); });
    std::size_t from = 0;
    for (auto run = added.begin(); run != added.end();) {
        // Searching from the end of the last run is correct because the new rows are sorted. A run
        // is the new rows before shown_[at]. With shown_ [10,20] and new rows 12, 15 and 25: 12
        // and 15 go in at 1, then 25 at 4, giving two inserts.
        const auto at = static_cast<std::size_t>(
            std::lower_bound(shown_.begin() + static_cast<std::ptrdiff_t>(from), shown_.end(), *run,
                             before) -
            shown_.begin());
        const auto end =
            at == shown_.size()
                ? added.end()
                : std::find_if(run, added.end(), [&](int row) { return !Before(row, shown_[at]); });
        const auto length = static_cast<std::size_t>(end - run);
        const int firstShown = static_cast<int>(at);
        const int lastShown = static_cast<int>(at + length) - 1;
        // The places are those the rows hold after the insert.
        Tell([=](TableOrderObserver& o) { o.RowsAboutToBeInserted(firstShown, lastShown); });
        shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(at), run, end);
        Tell([=](TableOrderObserver& o) { o.RowsInserted(firstShown, lastShown); });
        from = at + length;
        run = end;
    }
}

void TableOrder::RowsChanged(int first, int last, bool marksOnly) {
    // A marks-only change leaves keys and places alone; the row is only reported.
    if (!marksOnly) {
        keys_.Changed(first, last);
    }
    for (int row = first; row <= last; ++row) {
        // Unsorted and unfiltered the rows stand in the list's own order, which a refresh keeps.
        if (!marksOnly && !InListOrder()) {
            // Replace may move, show or hide the row, so ShownPlace below gives its place
            // afterwards.
            Replace(row);
        }
        // A row the filter hides is not reported.
        if (const int place = ShownPlace(row); place >= 0) {
            Tell([=](TableOrderObserver& o) { o.RowsChanged(place, place, marksOnly); });
        }
    }
}

void TableOrder::Replace(int row) {
    const auto before = [this](int left, int right) { return Before(left, right); };
    // Only this row's key changed, so the rest of ordered_ stays sorted and a binary search places
    // the row again. The row must already be in ordered_.
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), row));
    ordered_.insert(std::lower_bound(ordered_.begin(), ordered_.end(), row, before), row);

    const int place = ShownPlace(row);
    const bool accepted = Accepted(row);
    // A newly accepted row is inserted, and a row no longer accepted is removed. A row still shown
    // may move, and a row hidden both before and after is left alone.
    if (place < 0 && accepted) {
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), row, before);
        const auto first = static_cast<int>(at - shown_.begin());
        Tell([=](TableOrderObserver& o) { o.RowsAboutToBeInserted(first, first); });
        shown_.insert(at, row);
        Tell([=](TableOrderObserver& o) { o.RowsInserted(first, first); });
    } else if (place >= 0 && !accepted) {
        Tell([=](TableOrderObserver& o) { o.RowAboutToBeRemoved(place); });
        shown_.erase(shown_.begin() + place);
        Tell([=](TableOrderObserver& o) { o.RowRemoved(place); });
    } else if (place >= 0) {
        // Moves only when it no longer sorts between its neighbours.
        const auto at = shown_.begin() + place;
        auto to = at;
        // Only the side the row now sorts toward is searched. In [a,b,c,d], if b now sorts after
        // c, `to` is d's index 3, giving [a,c,b,d]. The destination is counted before the move, as
        // RowAboutToBeMoved expects.
        if (at != shown_.begin() && Before(row, *(at - 1))) {
            to = std::lower_bound(shown_.begin(), at, row, before);
        } else if (at + 1 != shown_.end() && Before(*(at + 1), row)) {
            to = std::lower_bound(at + 1, shown_.end(), row, before);
        } else {
            return;
        }
        const auto destination = static_cast<int>(to - shown_.begin());
        Tell([=](TableOrderObserver& o) { o.RowAboutToBeMoved(place, destination); });
        if (to < at) {
            // Rotating by one puts the row at `to` and shifts the rows between by one place.
            std::rotate(to, at, at + 1);
        } else {
            std::rotate(at, at + 1, to);
        }
        Tell([=](TableOrderObserver& o) { o.RowMoved(place, destination); });
    }
}

void TableOrder::AboutToReset() {
    // Only forwarded, since places stay as they are until Reset rebuilds them.
    Tell([](TableOrderObserver& o) { o.AboutToReset(); });
}

void TableOrder::Reset() {
    // Cached keys are dropped before Arrange rebuilds from the list, and the observer hears Reset
    // only once the new order is in place.
    keys_.Forget();
    Arrange();
    Tell([](TableOrderObserver& o) { o.Reset(); });
}

}  // namespace core
