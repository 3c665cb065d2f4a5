#pragma once

#include <cstdint>
#include <string>

namespace net {

// What one socket is bound to, and after each receive, whom the last datagram came from.
struct Binding {
    std::intptr_t handle = -1;  // the socket's platform handle
    bool open = false;
    std::string localAddress;  // dotted-decimal
    std::uint16_t localPort = 0;
    std::string peerAddress;  // dotted-decimal
    std::uint16_t peerPort = 0;
};

}  // namespace net
