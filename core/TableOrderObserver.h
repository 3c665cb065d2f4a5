#pragma once

#include "core/ApplianceListObserver.h"

// What a view of the table's order (core::TableOrder) hears, on the owner thread, in
// before/after pairs: the list's insertions, changes and resets as the table shows them, and the
// moves of the order's own. Rows are numbered in the table's shown order.
namespace core {

class TableOrderObserver : public ApplianceListObserver {
public:
    virtual void RowAboutToBeRemoved(int row) = 0;
    virtual void RowRemoved(int row) = 0;
    // Row `from` goes before the row now at `before` (its place counted before the move).
    virtual void RowAboutToBeMoved(int from, int before) = 0;
    virtual void RowMoved(int from, int before) = 0;
    // Any row may change its place (a sort, a filter): a view that holds rows reads their list
    // rows before (TableOrder::ListRow) and their new places after (TableOrder::ShownPlace).
    virtual void AboutToRearrange() = 0;
    virtual void Rearranged() = 0;
};

}  // namespace core
