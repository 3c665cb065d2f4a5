#pragma once

#include <string_view>

namespace net {

// Sends one text as one datagram. Raises std::runtime_error with the user-visible message on
// failure. The request sender talks to appliances only through this, so tests can record.
class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    virtual void Send(std::string_view text) = 0;
};

}  // namespace net
