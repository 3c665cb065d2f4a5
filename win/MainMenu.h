#pragma once

#include <windows.h>

// The menu bar, the list's context menu and the keyboard shortcuts, defined in one place.
namespace win::main_menu {

struct MenuBar {
    HMENU bar = nullptr;
    // "&Interfaces" under Actions, filled by its owner.
    HMENU interfaces = nullptr;
};

// Actions, Edit and Help; Power Off and Factory Defaults only with the power-off option.
MenuBar MakeMenuBar(bool powerOff);
// The list's context menu, to be shown with TrackPopupMenu and destroyed after.
HMENU MakeListMenu(bool powerOff);
// Every command's shortcut key.
HACCEL MakeAccelerators();

}  // namespace win::main_menu
