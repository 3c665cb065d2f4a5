/*
 * Builds the Interfaces submenu from the cards that can broadcast, and toggles a card's exclusion
 * when one of its entries is chosen. Refill records each entry's card name in names_ by position,
 * and Command maps an id back through that list, so Command acts on the cards as they were at the
 * last Refill.
 */
#include "win/InterfaceMenu.h"

#include "base/Latin1Wide.h"
#include "net/NetworkInterfaces.h"

namespace win {

InterfaceMenu::InterfaceMenu(WORD firstCommand, WORD lastCommand)
    : settings_("Quorradine", "VantrielDiscovery"),
      choice_(settings_, net::BroadcastInterfaces),
      firstCommand_(firstCommand),
      lastCommand_(lastCommand) {}

void InterfaceMenu::Refill(HMENU menu) {
    // Deletes at position 0 again and again, since each deletion shifts the remaining entries
    // down.
    while (GetMenuItemCount(menu) > 0) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    names_.clear();
    const std::vector<net::NetworkInterface> cards = choice_.Available();
    if (cards.empty()) {
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, L"No network interface can broadcast");
        return;
    }
    for (const net::NetworkInterface& card : cards) {
        // The id is the entry's position added to firstCommand_. For example, with ids 100..102, a
        // fourth card would get 103, so it and any later cards are left out.
        const auto command = static_cast<WORD>(firstCommand_ + names_.size());
        if (command > lastCommand_) {
            break;
        }
        const UINT checked = choice_.IsExcluded(card.name) ? MF_UNCHECKED : MF_CHECKED;
        AppendMenuW(menu, MF_STRING | checked, command,
                    base::WideFromLatin1(net::DisplayText(card)).c_str());
        names_.push_back(card.name);
    }
}

bool InterfaceMenu::Command(WORD command) {
    if (command < firstCommand_ || command > lastCommand_) {
        return false;
    }
    const std::size_t entry = command - firstCommand_;
    // An id in range but past the last filled entry, which happens when there are fewer cards than
    // ids, is still claimed: true comes back without any change.
    if (entry < names_.size()) {
        choice_.SetExcluded(names_[entry], !choice_.IsExcluded(names_[entry]));
    }
    return true;
}

}  // namespace win
