/*
 * Builds a card's display text and turns the socket layer's broadcast-capable interfaces into
 * NetworkInterface values with dotted-decimal addresses.
 */
#include "net/NetworkInterfaces.h"

#include "base/AddressText.h"
#include "net/SocketApi.h"

namespace net {

std::string DisplayText(const NetworkInterface& card) {
    // A default-constructed card has both fields empty, so it shows as the empty text.
    if (card.address.empty()) {
        return card.name;
    }
    return card.name + " (" + card.address + ")";
}

std::vector<NetworkInterface> BroadcastInterfaces() {
    std::vector<NetworkInterface> cards;
    for (const sock::InterfaceEntry& entry : sock::BroadcastInterfaces()) {
        // The socket layer's order and index are kept as they are.
        cards.push_back({entry.index, entry.name, base::FormatIPAddress(entry.address)});
    }
    return cards;
}

}  // namespace net
