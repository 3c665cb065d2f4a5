#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/InterfaceChoice.h"
#include "win/RegistrySettings.h"

namespace win {

// The Interfaces submenu over the card choice, whose exclusions are kept in the user's part of
// the registry: refilled each time it opens (cards come and go) with one entry per card that can
// broadcast, checked unless excluded; choosing an entry excludes or includes that card.
class InterfaceMenu {
public:
    // `firstCommand`..`lastCommand`: the ids of the entries, one per card.
    InterfaceMenu(WORD firstCommand, WORD lastCommand);

    core::InterfaceChoice& Choice() { return choice_; }
    void Refill(HMENU menu);
    // Turns the card of an entry round; false when `command` is none of the entries.
    bool Command(WORD command);

private:
    RegistrySettings settings_;
    core::InterfaceChoice choice_;
    WORD firstCommand_;
    WORD lastCommand_;
    std::vector<std::string> names_;  // the cards' names, by entry, as last filled
};

}  // namespace win
