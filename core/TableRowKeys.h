#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Collator.h"

namespace core {

class ApplianceList;

// What the table's filter and sort compare, derived once per row of the appliance list instead
// of at every comparison: a sort key per cell (built per column on its first sort) and the row's
// text case-folded (built on the first filter). Once built they follow the list's inserts,
// refreshes and resets, as the table's order (core::TableOrder) tells them before it compares
// the rows that changed.
class TableRowKeys {
public:
    TableRowKeys(const ApplianceList& list, const Collator& collator);

    // Whether the list's row `left` sorts before `right` by `column`: addresses and masks by
    // their numeric value, ports as numbers, the other columns in the locale's order; texts that
    // are not numbers after the numbers. Rows that compare equal are not less either way.
    bool RowLess(int column, int left, int right) const;
    // For each row of the list, a value that orders the rows by `column` as RowLess does; cheaper
    // to compare than the rows when a whole list is sorted.
    struct OrderValue {
        std::uint8_t kind = 0;
        std::uint64_t value = 0;
        auto operator<=>(const OrderValue&) const = default;
    };
    // Fills `values`, which the caller may keep from one sort to the next to spare its memory.
    void OrderValues(int column, std::vector<OrderValue>& values) const;

    // Room to keep for a whole list's worth of rows: as many again, so that the next reply's row
    // does not move them all to new memory while the user waits.
    static std::size_t RoomFor(std::size_t rows) { return 2 * rows + 1024; }

    // A filter text folded as the rows are; empty for an empty text. `text` is UTF-16 with each
    // unit case-folded by the front-end's toolkit.
    static std::string FoldNeedle(std::u16string_view text);
    // Whether a cell of the list's row `row` contains the folded text `needle`.
    bool RowContains(int row, const std::string& needle) const;

    // The list's rows first..last were inserted, or their texts changed.
    void Inserted(int first, int last);
    void Changed(int first, int last);
    // The list was reset: every key goes.
    void Forget();

private:
    // Numbers first, in their order; then the empty text; then texts in the locale's order. Plain
    // data, so that a row inserted into a long list moves the others' keys at memory speed.
    struct SortKey {
        enum class Kind : std::uint8_t { Number, Empty, Text } kind = Kind::Empty;
        std::uint64_t value = 0;  // the number, or the text's place in SortColumn::texts
    };
    struct SortColumn {
        bool built = false;
        std::vector<SortKey> keys;  // by the list's row
        // Each text seen in the column, once, with its collation key (the costly part); kept
        // until the list is reset.
        std::vector<std::unique_ptr<Collator::Key>> texts;
        std::unordered_map<std::string, std::uint64_t> placeOfText;
        std::vector<std::uint64_t> rankOfText;  // by place in `texts`; redone when texts grow
        bool Less(const SortKey& left, const SortKey& right) const;
    };

    SortColumn& Built(int column) const;

    void AppendSortKeys(int column, int first, int last, std::vector<SortKey>& keys) const;
    std::string FoldedRow(int row) const;

    const ApplianceList& list_;
    const Collator& collator_;
    mutable std::vector<SortColumn> sortColumns_;
    mutable bool foldedBuilt_ = false;
    mutable std::vector<std::string> foldedRows_;  // by the list's row
};

}  // namespace core
