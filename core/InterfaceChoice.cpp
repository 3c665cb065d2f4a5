/*
 * Picks the cards discovery uses: the exclusions are reread from settings on each call, each
 * listed card not among them is chosen, and the result is kept for LastTried.
 */
#include "core/InterfaceChoice.h"

#include <algorithm>
#include <utility>

namespace core {

namespace {

constexpr std::string_view kExcludedKey = "ExcludedInterfaces";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

InterfaceChoice::InterfaceChoice(Settings& settings, ListFn list)
    : settings_(settings), list_(std::move(list)) {}

DiscoveryCards InterfaceChoice::Choose() {
    const std::vector<std::string> excluded = settings_.TextList(kExcludedKey);
    DiscoveryCards cards;
    const std::vector<net::NetworkInterface> available = list_();
    std::copy_if(
        available.begin(), available.end(), std::back_inserter(cards.chosen),
        [&excluded](const net::NetworkInterface& card) { return !Contains(excluded, card.name); });
    // True only when cards exist and the exclusions removed them all; with no cards at all it
    // stays false.
    cards.allExcluded = !available.empty() && cards.chosen.empty();
    lastTried_ = cards;
    return cards;
}

bool InterfaceChoice::IsExcluded(const std::string& name) const {
    return Contains(settings_.TextList(kExcludedKey), name);
}

void InterfaceChoice::SetExcluded(const std::string& name, bool excluded) {
    std::vector<std::string> names = settings_.TextList(kExcludedKey);
    // Removing first keeps each name stored once however often it is set, and an empty list
    // deletes the key instead of storing nothing.
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    if (excluded) {
        names.push_back(name);
    }
    if (names.empty()) {
        settings_.Remove(kExcludedKey);
    } else {
        settings_.SetTextList(kExcludedKey, names);
    }
}

}  // namespace core
