/*
 * Drives an owner-data ListView from the appliance list through a core::TableOrder. The ListView
 * asks for each cell with LVN_GETDISPINFOW, and ShowCell maps the asked place to a list row
 * through the order. Inserts, removals, moves, resets and rearranges each arrive as a pair of
 * observer notices: the first holds the selected appliance's MAC, and the second resets the item
 * count, selects that MAC's new place and reports the counts. A window subclass on the ListView
 * catches header width changes before they apply. The image list made in ApplyDpi belongs to this
 * object, which destroys it on the next ApplyDpi or in the destructor.
 */
#include "win/ApplianceTable.h"

#include "base/Latin1Wide.h"
#include "core/ApplianceList.h"
#include "core/ColumnWidths.h"

namespace win {

namespace {

// ApplyDpi adds the warning icon as the first image of a fresh list, so it sits at index 0.
constexpr int kWarningImage = 0;

}  // namespace

// The tool tip's lambda reaches appliances_ and order_ through this when called, turning the
// hovered place into a list row before asking for its note.
ApplianceTable::ApplianceTable(HWND list, HINSTANCE instance, core::ApplianceList& appliances,
                               const core::Collator& collator, std::function<void()> countChanged)
    : list_(list),
      appliances_(appliances),
      order_(appliances, collator),
      countChanged_(std::move(countChanged)),
      markTip_(list, instance,
               [this](int row) { return appliances_.MarkNote(order_.ListRow(row)); }) {
    // The order's notices reach the Hold and Restore methods from here on; the destructor clears
    // this before the members go.
    order_.SetObserver(this);
    // The icons are the table's to destroy, also when the ListView goes first.
    SetWindowLongPtrW(list_, GWL_STYLE, GetWindowLongPtrW(list_, GWL_STYLE) | LVS_SHAREIMAGELISTS);
    // The object goes in as reference data so that the static ListMessages can reach it.
    SetWindowSubclass(list_, ListMessages, 0, reinterpret_cast<DWORD_PTR>(this));
}

ApplianceTable::~ApplianceTable() {
    // The subclass and the observer are removed first, so that no message or notice reaches the
    // object while it is being torn down.
    RemoveWindowSubclass(list_, ListMessages, 0);
    order_.SetObserver(nullptr);
    // marks_ stays null until the first ApplyDpi.
    if (marks_ != nullptr) {
        ImageList_Destroy(marks_);
    }
}

int ApplianceTable::TotalCount() const {
    return appliances_.Count();
}

bool ApplianceTable::Notify(NMHDR& header, LRESULT& result) {
    // Notices from other controls are left to the caller.
    if (header.hwndFrom != list_) {
        return false;
    }
    // Both handled codes answer 0.
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            ShowCell(reinterpret_cast<NMLVDISPINFOW&>(header));
            return true;
        case LVN_COLUMNCLICK:
            ColumnClicked(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
            return true;
        default:
            return false;
    }
}

// The header's notices reach the ListView, which does not pass them all on: they are taken here
// on their way.
LRESULT CALLBACK ApplianceTable::ListMessages(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR /*id*/, DWORD_PTR self) {
    if (message == WM_NOTIFY) {
        const auto& notice = *reinterpret_cast<const NMHDR*>(lParam);
        // Both character sets' HDN_ITEMCHANGING codes are tested; returning TRUE cancels the
        // header's change, and every other message goes on to the ListView.
        if (notice.hwndFrom == ListView_GetHeader(list) &&
            (notice.code == HDN_ITEMCHANGINGW || notice.code == HDN_ITEMCHANGINGA) &&
            reinterpret_cast<ApplianceTable*>(self)->RefusesWidth(
                *reinterpret_cast<const NMHEADERW*>(lParam))) {
            return TRUE;
        }
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// A width outside its column's limits is refused, and the nearest allowed width set instead: the
// notice cannot change the width asked for.
bool ApplianceTable::RefusesWidth(const NMHEADERW& change) {
    // A change that does not touch the width, such as one to the format or text, passes untouched.
    if (change.pitem == nullptr || (change.pitem->mask & HDI_WIDTH) == 0) {
        return false;
    }
    const UINT dpi = GetDpiForWindow(list_);
    // The lambda scales a 96-dpi pixel value to the window's DPI: 100 at 144 dpi gives MulDiv(100,
    // 144, 96) = 150.
    const int limited =
        core::LimitedColumnWidth(change.iItem, change.pitem->cxy, [dpi](int pixels) {
            return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
        });
    // A width already within the limits is let through.
    if (limited == change.pitem->cxy) {
        return false;
    }
    // The limited width is set directly, because the notice itself cannot carry a different width
    // back.
    ListView_SetColumnWidth(list_, change.iItem, limited);
    return true;
}

void ApplianceTable::ApplyDpi(UINT dpi) {
    // The small-icon size for this DPI sets both the image list's cells and the room added to the
    // MAC column.
    const int side = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
    HIMAGELIST marks = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 1, 0);
    // The system's own warning icon, drawn at the size asked for.
    auto* warning = static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, side, side, 0));
    // When the system icon does not load, the list stays empty; rows still ask for image 0 when
    // they carry a note.
    if (warning != nullptr) {
        ImageList_AddIcon(marks, warning);
        DestroyIcon(warning);
    }
    // The new list is set before the old one is destroyed, so the ListView never holds a destroyed
    // list; LVS_SHAREIMAGELISTS keeps the ListView from destroying either one.
    ListView_SetImageList(list_, marks, LVSIL_SMALL);
    // The MAC column grows by the icon and half its width again: a side of 16 adds 24 pixels to
    // the current width.
    ListView_SetColumnWidth(list_, core::Mac,
                            ListView_GetColumnWidth(list_, core::Mac) + side + side / 2);
    if (marks_ != nullptr) {
        ImageList_Destroy(marks_);
    }
    marks_ = marks;
}

void ApplianceTable::SetFilter(std::u16string_view text) {
    order_.SetFilter(text);
}

std::optional<int> ApplianceTable::SelectedRow() const {
    const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    // A place outside the order's current count gives no row; the result is a list row, not a
    // place.
    if (selected < 0 || selected >= order_.Count()) {
        return std::nullopt;
    }
    return order_.ListRow(selected);
}

const core::ApplianceRow& ApplianceTable::Cells(int row) const {
    return appliances_.RowAt(row);
}

std::vector<std::vector<std::string>> ApplianceTable::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(order_.Count()));
    for (int row = 0; row < order_.Count(); ++row) {
        // Rows are copied in display order, each place mapped to its list row first.
        const core::ApplianceRow& cells = appliances_.RowAt(order_.ListRow(row));
        rows.emplace_back(cells.begin(), cells.end());
    }
    return rows;
}

void ApplianceTable::ShowCell(NMLVDISPINFOW& cell) {
    LVITEMW& item = cell.item;
    // Requests for places or columns out of range are ignored.
    if (item.iItem < 0 || item.iItem >= order_.Count() || item.iSubItem < 0 ||
        item.iSubItem >= core::kColumnCount) {
        return;
    }
    const int row = order_.ListRow(item.iItem);
    if ((item.mask & LVIF_TEXT) != 0) {
        // The Latin-1 cell is widened into cellText_, because the ListView reads pszText after
        // this returns; each request overwrites the previous text.
        cellText_ =
            base::WideFromLatin1(appliances_.RowAt(row)[static_cast<std::size_t>(item.iSubItem)]);
        item.pszText = cellText_.data();
    }
    // Only the MAC column carries an image, and only rows with a non-empty mark note show the
    // warning.
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == core::Mac) {
        item.iImage = appliances_.MarkNote(row).empty() ? I_IMAGENONE : kWarningImage;
    }
}

// A column's first click sorts it ascending; the next click on it turns the direction round.
void ApplianceTable::ColumnClicked(int column) {
    // sortColumn_ starts at -1, so the first click on column 2 sorts ascending, a second click on
    // 2 sorts descending, and a click on 3 then sorts ascending again.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    order_.Sort(column, ascending_);
    ShowSortArrows();
}

void ApplianceTable::ShowSortArrows() {
    const HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < core::kColumnCount; ++column) {
        // The current format is read first so that only the arrow bits change; both arrows are
        // cleared on every column and one is set on the sorted column.
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, column, &item);
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sortColumn_) {
            item.fmt |= ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
        }
        Header_SetItem(header, column, &item);
    }
}

void ApplianceTable::HoldSelection() {
    const std::optional<int> row = SelectedRow();
    // The MAC is kept rather than the row number, because rows shift across the change; with no
    // selection nothing is held.
    heldMac_ = row ? std::optional<std::string>(appliances_.RowAt(*row)[core::Mac]) : std::nullopt;
}

// Only the rows whose state changes are touched: a state cleared on all rows at once has the
// ListView visit every row, on each flush of a burst.
void ApplianceTable::RestoreSelection() {
    // The count is updated first so that the places used below exist; LVSICF_NOSCROLL keeps the
    // view from jumping.
    ListView_SetItemCountEx(list_, order_.Count(), LVSICF_NOSCROLL);
    int place = -1;
    if (heldMac_) {
        // An appliance that is gone or not shown leaves place at -1, so only the clearing steps
        // below run and the selection goes.
        const int row = appliances_.ShownRowOf(*heldMac_);
        place = row < 0 ? -1 : order_.ShownPlace(row);
    }
    constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;
    const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    // Example: selected 4, focused 4, place 7 clears row 4, skips the focus step because focused
    // equals selected, and sets both states on row 7; when all three are equal, no row is touched.
    if (selected >= 0 && selected != place) {
        ListView_SetItemState(list_, selected, 0, kBoth);
    }
    if (focused >= 0 && focused != place && focused != selected) {
        ListView_SetItemState(list_, focused, 0, kBoth);
    }
    if (place >= 0 && (selected != place || focused != place)) {
        ListView_SetItemState(list_, place, kBoth, kBoth);
    }
    // The MAC is dropped so that a later Restore without a Hold cannot reselect an old appliance.
    heldMac_.reset();
    // The tip's row may now belong to another appliance.
    markTip_.Forget();
    // Every row may have moved, so the whole list is repainted, without erasing the background.
    InvalidateRect(list_, nullptr, FALSE);
    countChanged_();
}

// The inserted range is not needed: the Restore step recounts and repaints everything.
void ApplianceTable::RowsInserted(int /*first*/, int /*last*/) {
    RestoreSelection();
}

void ApplianceTable::RowsChanged(int first, int last, bool /*marksOnly*/) {
    // Counts and places are unchanged here, so the selection is left alone; only the range is
    // redrawn and the tip's text dropped.
    markTip_.Forget();
    ListView_RedrawItems(list_, first, last);
}

}  // namespace win
