#pragma once

#include <windows.h>

#include <memory>

#include "win/FilterBar.h"
#include "win/RegistrySettings.h"

namespace win {

class ApplianceTable;

// The table's tools as commands of the main window: Find (the filter bar), Copy, Copy IP, Copy
// MAC and Export.
class TableCommands {
public:
    // The command ids, as the menus and the accelerators send them.
    enum Id : WORD { Find = 0x4101, Copy, CopyIp, CopyMac, Export };

    TableCommands(HWND window, HINSTANCE instance, ApplianceTable& table);
    ~TableCommands();
    TableCommands(const TableCommands&) = delete;
    TableCommands& operator=(const TableCommands&) = delete;

    FilterBar& Filter() { return filter_; }
    // The window's WM_COMMAND; true when it was one of these commands or the filter field's.
    bool Command(WORD id, WORD code, HWND from);
    // The keyboard shortcuts of these commands; true when `message` was one.
    bool TranslateKeys(MSG& message);

private:
    void CopyCell(int column);

    HWND window_;
    ApplianceTable& table_;
    FilterBar filter_;
    RegistrySettings exportSettings_;
    HACCEL keys_;
};

}  // namespace win
