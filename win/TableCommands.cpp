#include "win/TableCommands.h"

#include <array>

#include "core/ApplianceRow.h"
#include "core/ApplicationTitle.h"
#include "win/ApplianceTable.h"
#include "win/ExportCommand.h"
#include "win/RowClipboard.h"

namespace win {

namespace {

constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;

HACCEL CreateKeys() {
    std::array<ACCEL, 5> keys = {{
        {kCtrl, 'F', TableCommands::Find},
        {kCtrl, 'C', TableCommands::Copy},
        {kCtrlShift, 'C', TableCommands::CopyIp},
        {kCtrlShift, 'M', TableCommands::CopyMac},
        {kCtrl, 'E', TableCommands::Export},
    }};
    return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

TableCommands::TableCommands(HWND window, HINSTANCE instance, ApplianceTable& table)
    : window_(window),
      table_(table),
      filter_(window, instance, [&table](const std::u16string& text) { table.SetFilter(text); }),
      // Where the Linux program keeps its export folder: under the application's own name.
      exportSettings_(std::string(core::kApplicationTitle)),
      keys_(CreateKeys()) {
    filter_.SetFocusAfterClose(table.handle());
}

TableCommands::~TableCommands() {
    DestroyAcceleratorTable(keys_);
}

// Keys typed in the filter field are its own (Ctrl+C copies its text).
bool TableCommands::TranslateKeys(MSG& message) {
    return message.hwnd != filter_.Field() && TranslateAcceleratorW(window_, keys_, &message) != 0;
}

bool TableCommands::Command(WORD id, WORD code, HWND from) {
    if (filter_.Command(code, from)) {
        return true;
    }
    switch (id) {
        case Find:
            filter_.Open();
            return true;
        case Copy:
            if (const std::optional<int> row = table_.SelectedRow()) {
                const core::ApplianceRow& cells = table_.Cells(*row);
                row_clipboard::PutRow(window_,
                                      {core::kColumnTitles.begin(), core::kColumnTitles.end()},
                                      {cells.begin(), cells.end()});
            }
            return true;
        case CopyIp:
            CopyCell(core::ConfigIP);
            return true;
        case CopyMac:
            CopyCell(core::Mac);
            return true;
        case Export:
            export_command::Run(window_, table_, exportSettings_);
            return true;
        default:
            return false;
    }
}

void TableCommands::CopyCell(int column) {
    if (const std::optional<int> row = table_.SelectedRow()) {
        row_clipboard::PutText(window_, table_.Cells(*row)[static_cast<std::size_t>(column)]);
    }
}

}  // namespace win
