#pragma once

#include <windows.h>

#include "win/FilterBar.h"
#include "win/RegistrySettings.h"

namespace win {

class ApplianceTable;

// The table's tools as commands of the main window: Find (the filter bar), Copy, Copy IP, Copy
// MAC and Export.
class TableCommands {
public:
    TableCommands(HWND window, HINSTANCE instance, ApplianceTable& table);

    FilterBar& Filter() { return filter_; }
    // Runs one of these commands; false when `id` is none of them.
    bool Command(WORD id);
    // The filter field's notices, which come as WM_COMMAND; true when it was one.
    bool FieldNotice(WORD code, HWND from) { return filter_.Command(code, from); }
    // Keys typed in the filter field are its own (Ctrl+C copies its text): no shortcut.
    bool IsFieldKey(const MSG& message) const { return message.hwnd == filter_.Field(); }

private:
    void CopyCell(int column);

    HWND window_;
    ApplianceTable& table_;
    FilterBar filter_;
    RegistrySettings exportSettings_;
};

}  // namespace win
