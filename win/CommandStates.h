#pragma once

#include <windows.h>

#include <initializer_list>
#include <set>

namespace win {

// Which commands are enabled now, for every menu, toolbar and shortcut that carries them.
class CommandStates {
public:
    // Every command starts enabled.
    void SetEnabled(std::initializer_list<WORD> commands, bool enabled);
    bool IsEnabled(WORD command) const { return disabled_.count(command) == 0; }
    // Greys the disabled commands of `menu` and its submenus, enables the others.
    void ApplyTo(HMENU menu) const;

private:
    std::set<WORD> disabled_;
};

}  // namespace win
