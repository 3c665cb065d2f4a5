#pragma once

#include "cli/CommandLine.h"

namespace core {
class Collator;
}  // namespace core

namespace cli {

// --discover: listens on the appliance port, broadcasts one discovery request, collects the
// replies for the time-out and prints the appliances in the order of their MACs by `collator`. No
// window, no toolkit, no single-instance lock. Returns the exit status: 0 when an appliance
// answered, 1 when none did, 2 when a card is unknown or the port or the socket failed (the reason
// on standard error).
int RunDiscovery(const Discovery& settings, const core::Collator& collator);

}  // namespace cli
