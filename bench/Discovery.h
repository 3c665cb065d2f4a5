#pragma once

#include <string>

#include "net/UdpSender.h"
#include "protocol/MessageCatalogue.h"

namespace bench {

inline std::string DiscoveryRequest() {
    return protocol::BuildRequest(protocol::kDiscoverRequest, {});
}

// The tool's start-up request, sent the tool's way: to 255.255.255.255:27374. Only ever called
// inside a lab namespace.
inline void BroadcastDiscovery() {
    net::UdpSender().Send(DiscoveryRequest());
}

}  // namespace bench
