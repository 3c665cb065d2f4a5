#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "net/Arrival.h"

namespace core {

// Remembers per MAC (letter case ignored) the first two different places its replies came from:
// another source address, or another card. Either it is one appliance seen through two cards,
// or one of the replies is forged; the administrator should know before configuring it. Kept for
// the program's life, across Rescans.
class TwoSourceMark {
public:
    // True when this reply is the MAC's first from a second place.
    bool Record(std::string_view mac, const net::Arrival& arrival);
    // Names both places; empty while the MAC's replies came from one.
    std::string Note(std::string_view mac) const;

private:
    struct Places {
        std::string first;
        std::string second;
    };
    std::unordered_map<std::string, Places> byMac_;  // by case-folded MAC
};

}  // namespace core
