#pragma once

#include "SimOptions.h"

namespace sim {

// Refuses (std::runtime_error) to run outside a namespace made with "ip netns add" unless bound to
// a loopback address and replying to the request's source, so that the simulator can never put a
// datagram on the real network.
void RequireSafeNetwork(const SimOptions& options);

}  // namespace sim
