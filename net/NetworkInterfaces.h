#pragma once

#include <string>
#include <vector>

namespace net {

// A network card as discovery sees it.
struct NetworkInterface {
    unsigned index = 0;  // the system's; 0 for none
    std::string name;
    std::string address;  // the card's own IPv4 address, dotted-decimal

    bool operator==(const NetworkInterface&) const = default;
};

// How a card is shown: "enp3s0 (10.77.0.1)"; the name alone when the address is unknown, and
// empty for no card.
std::string DisplayText(const NetworkInterface& card);

// The IPv4 cards that are up, are not loopback and can broadcast, read afresh at each call (cards
// come and go). Empty where the platform cannot list them.
std::vector<NetworkInterface> BroadcastInterfaces();

}  // namespace net
