#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/frmUdpClient.h"
#include "net/NetworkInterfaces.h"

namespace core {

// Which cards discovery goes out of: every card that can broadcast, less those the user excluded
// (VPN or virtual-machine adapters). Exclusions are kept by card name in the user's own
// settings, never in the system-wide file of the Power Off option.
class InterfaceChoice {
public:
    using ListFn = std::function<std::vector<net::NetworkInterface>()>;

    InterfaceChoice(Settings& settings, ListFn list);

    // Reads the cards afresh (they come and go) and remembers the result for LastTried().
    DiscoveryCards Choose();
    const DiscoveryCards& LastTried() const { return lastTried_; }

    std::vector<net::NetworkInterface> Available() const { return list_(); }
    bool IsExcluded(const std::string& name) const;
    void SetExcluded(const std::string& name, bool excluded);

private:
    Settings& settings_;
    ListFn list_;
    DiscoveryCards lastTried_;
};

}  // namespace core
