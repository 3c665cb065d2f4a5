/*
 * Records, per case-folded MAC, the first place a reply came from and the first different place
 * after it. Record reports true once, when that second place is seen, and Note turns the pair into
 * a warning for the user.
 */
#include "core/TwoSourceMark.h"

#include "base/AsciiText.h"

namespace core {
namespace {

// The card's name is part of the place, so the same source address seen through two named cards
// counts as two places.
std::string Place(const net::Arrival& arrival) {
    if (arrival.card.name.empty()) {
        return arrival.sourceAddress;
    }
    return arrival.sourceAddress + " on " + arrival.card.name;
}

}  // namespace

bool TwoSourceMark::Record(std::string_view mac, const net::Arrival& arrival) {
    Places& places = byMac_[base::Folded(mac)];
    const std::string place = Place(arrival);
    if (places.first.empty()) {
        places.first = place;
        return false;
    }
    // Once a second place is stored, later places are ignored, so Record returns true at most once
    // per MAC.
    if (!places.second.empty() || place == places.first) {
        return false;
    }
    places.second = place;
    return true;
}

std::string TwoSourceMark::Note(std::string_view mac) const {
    const auto found = byMac_.find(base::Folded(mac));
    if (found == byMac_.end() || found->second.second.empty()) {
        return {};
    }
    return "Replies for this MAC came from two places: " + found->second.first + " and " +
           found->second.second + ". One appliance seen through two cards, or a forged reply.";
}

}  // namespace core
