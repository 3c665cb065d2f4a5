/*
 * Handles the main window's commands that act on the appliance table. Find opens the filter bar,
 * the copy commands put the selected row or one of its cells on the clipboard, and Export runs the
 * export. The filter bar passes each change of its text straight to the table's filter.
 */
#include "win/TableCommands.h"

#include "core/ApplianceRow.h"
#include "core/ApplicationTitle.h"
#include "win/ApplianceTable.h"
#include "win/CommandIds.h"
#include "win/ExportCommand.h"
#include "win/RowClipboard.h"

namespace win {

TableCommands::TableCommands(HWND window, HINSTANCE instance, ApplianceTable& table)
    : window_(window),
      table_(table),
      filter_(window, instance, [&table](const std::u16string& text) { table.SetFilter(text); }),
      // Where the Linux program keeps its export folder: under the application's own name.
      exportSettings_(std::string(core::kApplicationTitle)) {
    // Closing the filter hands the focus back to the table.
    filter_.SetFocusAfterClose(table.handle());
}

bool TableCommands::Command(WORD id) {
    switch (id) {
        case command::kFind:
            filter_.Open();
            return true;
        case command::kCopy:
            // With no row selected, Copy does nothing but still claims the command.
            if (const std::optional<int> row = table_.SelectedRow()) {
                const core::ApplianceRow& cells = table_.Cells(*row);
                row_clipboard::PutRow(window_,
                                      {core::kColumnTitles.begin(), core::kColumnTitles.end()},
                                      {cells.begin(), cells.end()});
            }
            return true;
        case command::kCopyIp:
            CopyCell(core::ConfigIP);
            return true;
        case command::kCopyMac:
            CopyCell(core::Mac);
            return true;
        case command::kExport:
            export_command::Run(window_, table_, exportSettings_);
            return true;
        default:
            // False tells the caller that the id is none of these commands.
            return false;
    }
}

void TableCommands::CopyCell(int column) {
    if (const std::optional<int> row = table_.SelectedRow()) {
        // core::ConfigIP or core::Mac picks the cell from the selected row; with no selection,
        // nothing is copied.
        row_clipboard::PutText(window_, table_.Cells(*row)[static_cast<std::size_t>(column)]);
    }
}

}  // namespace win
