#pragma once

#include <exception>
#include <string_view>
#include <vector>

#include "net/NetworkInterfaces.h"

namespace net {

// Sends one text as one datagram. Raises std::runtime_error with the user-visible message on
// failure. The request sender talks to appliances only through this, so tests can record.
class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    // Out of the card the routing table picks.
    virtual void Send(std::string_view text) = 0;
    // Out of the card with that index only (0: as Send).
    virtual void SendOn(std::string_view text, unsigned interfaceIndex) = 0;

    // Once out of each card. A card that fails does not stop the others; only when every one
    // failed is the first failure raised. With no card, one Send, its errors included.
    void SendOnEach(std::string_view text, const std::vector<NetworkInterface>& cards) {
        if (cards.empty()) {
            Send(text);
            return;
        }
        std::exception_ptr firstFailure;
        bool anySent = false;
        for (const NetworkInterface& card : cards) {
            try {
                SendOn(text, card.index);
                anySent = true;
            } catch (...) {
                if (!firstFailure) {
                    firstFailure = std::current_exception();
                }
            }
        }
        if (!anySent) {
            std::rethrow_exception(firstFailure);
        }
    }
};

}  // namespace net
