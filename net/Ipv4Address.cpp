#include "net/Ipv4Address.h"

#include "net/SocketApi.h"
#include "net/SocketError.h"
#include "protocol/AddressText.h"
#include "protocol/AsciiText.h"

namespace net {

namespace {

bool IsLocalhost(std::string_view text) {
    return protocol::EqualIgnoringCase(text, "localhost");
}

}  // namespace

std::uint32_t ResolveIPv4(const std::string& host) {
    if (IsLocalhost(host)) {
        return kLoopbackAddress;
    }
    if (const auto address = protocol::ParseIPAddress(host)) {
        return *address;
    }
    const sock::LookupResult found = sock::LookupIPv4(host);
    if (found.address) {
        return *found.address;
    }
    if (found.hostNotFound) {
        Raise(SocketErrorMessage(found.errorNumber, kHostNotFound));
    }
    RaiseSocketError(found.errorNumber);
}

}  // namespace net
