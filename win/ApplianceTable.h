#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ApplianceRow.h"
#include "core/TableOrder.h"
#include "core/TableOrderObserver.h"
#include "win/MarkToolTip.h"

namespace core {
class ApplianceList;
class Collator;
}  // namespace core

namespace win {

// The appliance table: an owner-data report ListView showing the list in the table's order
// (core::TableOrder). A header click sorts by that column, ascending first, and toggles the
// direction on the next click; the selection stays on its appliance when rows arrive above it or
// the order changes, and goes when its row is filtered out. A MAC with a warning shows the
// warning icon, and the warning as its tool tip. Column widths keep to their limits.
class ApplianceTable : private core::TableOrderObserver {
public:
    // `countChanged` hears the shown and total counts after every change of either.
    ApplianceTable(HWND list, HINSTANCE instance, core::ApplianceList& appliances,
                   const core::Collator& collator, std::function<void()> countChanged);
    ~ApplianceTable() override;
    ApplianceTable(const ApplianceTable&) = delete;
    ApplianceTable& operator=(const ApplianceTable&) = delete;

    HWND handle() const { return list_; }
    // The ListView's notifications to its parent; true when handled here, with `result` set.
    bool Notify(NMHDR& header, LRESULT& result);
    // The warning icon at the window's DPI, and room for it in the MAC column.
    void ApplyDpi(UINT dpi);

    void SetFilter(std::u16string_view text);
    int ShownCount() const { return order_.Count(); }
    int TotalCount() const;
    bool IsFiltering() const { return order_.IsFiltering(); }
    // The list's row of the selected appliance.
    std::optional<int> SelectedRow() const;
    const core::ApplianceRow& Cells(int row) const;
    // The shown rows' cells, in the table's order.
    std::vector<std::vector<std::string>> ShownRows() const;

private:
    static LRESULT CALLBACK ListMessages(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    bool RefusesWidth(const NMHEADERW& change);
    void ShowCell(NMLVDISPINFOW& cell);
    void ColumnClicked(int column);
    void ShowSortArrows();
    // The selected appliance's MAC is held over a change and its row selected again after.
    void HoldSelection();
    void RestoreSelection();

    void RowsAboutToBeInserted(int, int) override { HoldSelection(); }
    void RowsInserted(int first, int last) override;
    void RowsChanged(int first, int last, bool marksOnly) override;
    void AboutToReset() override { HoldSelection(); }
    void Reset() override { RestoreSelection(); }
    void RowAboutToBeRemoved(int) override { HoldSelection(); }
    void RowRemoved(int) override { RestoreSelection(); }
    void RowAboutToBeMoved(int, int) override { HoldSelection(); }
    void RowMoved(int, int) override { RestoreSelection(); }
    void AboutToRearrange() override { HoldSelection(); }
    void Rearranged() override { RestoreSelection(); }

    HWND list_;
    core::ApplianceList& appliances_;
    core::TableOrder order_;
    std::function<void()> countChanged_;
    HIMAGELIST marks_ = nullptr;
    MarkToolTip markTip_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    std::optional<std::string> heldMac_;
    std::wstring cellText_;  // the text last handed to the ListView, alive until it asks again
};

}  // namespace win
