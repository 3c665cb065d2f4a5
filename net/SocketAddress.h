#pragma once

// What both platforms' socket layers share: the conversions between Endpoint and the system's
// IPv4 socket address, and the option names. Included by the SocketApi implementation files
// only, after their system headers.
#include "net/SocketApi.h"

namespace net::sock {

inline sockaddr_in ToSockaddr(Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

inline Endpoint FromSockaddr(const sockaddr_in& address) {
    return Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

inline int OptionName(Option option) {
    return option == Option::Broadcast ? SO_BROADCAST : SO_RCVBUF;
}

}  // namespace net::sock
