#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ApplianceListObserver.h"
#include "core/TableRowKeys.h"

namespace core {

class ApplianceList;
class Collator;
class TableOrderObserver;

// The appliance list as the table shows it: filtered by a text found in any cell, letter case
// ignored, and sorted by a column. Addresses and masks sort by their numeric value, ports as
// numbers, the other columns in the locale's order; texts that are not numbers after the numbers,
// and rows that compare equal in the list's own order, in either direction.
//
// It hears of the list's changes before the list's other observers; it brings its row keys up to
// date first, then places the rows, then tells its own observer. A click or a keystroke over a
// long list costs one sort or one scan; a row that arrives or changes is placed by binary search.
class TableOrder : public ApplianceListObserver {
public:
    TableOrder(ApplianceList& list, const Collator& collator);
    ~TableOrder() override;
    TableOrder(const TableOrder&) = delete;
    TableOrder& operator=(const TableOrder&) = delete;

    // The list ends before its order (its owner went first): the order no longer hears of it.
    void ListEnded() { list_ = nullptr; }

    // The one view that hears of the order's changes; none with nullptr.
    void SetObserver(TableOrderObserver* observer) { observer_ = observer; }

    // Keeps the rows with a cell containing `text` (UTF-16, each unit case-folded by the
    // front-end's toolkit); an empty text keeps every row.
    void SetFilter(std::u16string_view text);
    bool IsFiltering() const { return !needle_.empty(); }
    // Sorts by `column`; a column out of range sorts in the list's own order.
    void Sort(int column, bool ascending);

    // The shown rows.
    int Count() const { return static_cast<int>(shown_.size()); }
    // The list's row shown at `row`, 0 <= row < Count().
    int ListRow(int row) const { return shown_[static_cast<std::size_t>(row)]; }
    // Where the list's row `row` is shown; -1 when it is not.
    int ShownPlace(int row) const;

    // What the list tells its orders, before its other observers.
    void RowsAboutToBeInserted(int first, int last) override;
    void RowsInserted(int first, int last) override;
    void RowsChanged(int first, int last, bool marksOnly) override;
    void AboutToReset() override;
    void Reset() override;

private:
    // Whether the list's row `left` is shown before `right`.
    bool Before(int left, int right) const;
    bool Accepted(int row) const;
    // Unsorted and unfiltered: every row is shown at its own place in the list.
    bool InListOrder() const { return sortColumn_ < 0 && needle_.empty(); }
    // Every row of the list in the shown order, and the shown ones among them.
    void Arrange();
    void Filter();
    template <typename Change>
    void Rearrange(Change change);
    template <typename Call>
    void Tell(Call call);
    void Replace(int row);

    ApplianceList* list_;  // null once the list has ended
    TableRowKeys keys_;
    TableOrderObserver* observer_ = nullptr;
    std::string needle_;  // the filter text, folded by TableRowKeys::FoldNeedle
    int sortColumn_ = -1;
    bool ascending_ = true;
    std::vector<int> ordered_;  // every row of the list, in the shown order
    std::vector<int> shown_;    // the rows shown, in order
    std::vector<TableRowKeys::OrderValue> orderValues_;  // kept for the next sort's use
};

}  // namespace core
