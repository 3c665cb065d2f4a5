#pragma once

#include <cstdint>
#include <string>

#include "net/NetworkInterfaces.h"

namespace net {

// Where one received datagram came from and on which card it arrived.
struct Arrival {
    std::string sourceAddress;  // dotted-decimal
    std::uint16_t sourcePort = 0;
    // Index 0 and empty texts when the system did not tell.
    NetworkInterface card;
};

}  // namespace net
