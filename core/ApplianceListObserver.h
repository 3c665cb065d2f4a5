#pragma once

// What a view of the appliance list hears, on the owner thread, in before/after pairs: a view
// pulls the rows by index after each "after" call. Rows are numbered in the list's shown order.
namespace core {

class ApplianceListObserver {
public:
    virtual ~ApplianceListObserver() = default;

    virtual void RowsAboutToBeInserted(int first, int last) = 0;
    virtual void RowsInserted(int first, int last) = 0;
    // The cells of rows first..last changed; `marksOnly` when only their warning marks did.
    virtual void RowsChanged(int first, int last, bool marksOnly) = 0;
    virtual void AboutToReset() = 0;
    virtual void Reset() = 0;
};

}  // namespace core
