/*
 * Lists this host's IPv4 interface addresses as dotted-decimal texts, in the socket layer's order,
 * and passes on its failure to list them as no value.
 */
#include "net/LocalAddresses.h"

#include "base/AddressText.h"
#include "net/Ipv4Address.h"
#include "net/SocketApi.h"

namespace net {

std::optional<std::vector<std::string>> LocalIPv4Addresses() {
    const auto addresses = sock::InterfaceIPv4Addresses();
    if (!addresses) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(addresses->size());
    for (const std::uint32_t address : *addresses) {
        texts.push_back(base::FormatIPAddress(address));
    }
    return texts;
}

}  // namespace net
