/*
 * Turns a host text into a host-order IPv4 address, trying the cheapest way first: the localhost
 * name, then a literal address, then the system resolver, whose failures become raised errors.
 */
#include "net/Ipv4Address.h"

#include "base/AddressText.h"
#include "base/AsciiText.h"
#include "net/SocketApi.h"
#include "net/SocketError.h"

namespace net {

namespace {

bool IsLocalhost(std::string_view text) {
    return base::EqualIgnoringCase(text, "localhost");
}

}  // namespace

std::uint32_t ResolveIPv4(const std::string& host) {
    if (IsLocalhost(host)) {
        return kLoopbackAddress;
    }
    if (const auto address = base::ParseIPAddress(host)) {
        return *address;
    }
    const sock::LookupResult found = sock::LookupIPv4(host);
    if (found.address) {
        return *found.address;
    }
    // An unknown name gets the host-not-found message; any other lookup failure gets its plain
    // socket error text.
    if (found.hostNotFound) {
        Raise(SocketErrorMessage(found.errorNumber, kHostNotFound));
    }
    RaiseSocketError(found.errorNumber);
}

}  // namespace net
