/*
 * Keeps the set of disabled command ids and pushes it onto menus: SetEnabled adds ids to the set
 * or removes them, and ApplyTo walks a menu tree, greying or enabling each command from that set.
 */
#include "win/CommandStates.h"

namespace win {

void CommandStates::SetEnabled(std::initializer_list<WORD> commands, bool enabled) {
    for (WORD command : commands) {
        if (enabled) {
            disabled_.erase(command);
        } else {
            disabled_.insert(command);
        }
    }
}

void CommandStates::ApplyTo(HMENU menu) const {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // An item that opens a submenu is recursed into and is not greyed itself.
        if (HMENU submenu = GetSubMenu(menu, position)) {
            ApplyTo(submenu);
            continue;
        }
        const UINT command = GetMenuItemID(menu, position);
        // Items whose id is 0, such as separators, and the -1 id are left as they are.
        if (command != 0 && command != static_cast<UINT>(-1)) {
            EnableMenuItem(
                menu, static_cast<UINT>(position),
                MF_BYPOSITION | (IsEnabled(static_cast<WORD>(command)) ? MF_ENABLED : MF_GRAYED));
        }
    }
}

}  // namespace win
