#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// A process that has a socket bound to a port: its id and its command name as the system gives
// it (untrusted bytes: any process can name itself anything).
struct PortHolder {
    long pid = 0;
    std::string name;
};

// The process holding local UDP port `port` (IPv4 or IPv6) in this network namespace, where the
// system tells it: Linux's socket tables and each process's descriptors, as far as they are
// readable to us. No value elsewhere, or when the owner cannot be seen.
std::optional<PortHolder> FindUdpPortHolder(std::uint16_t port);

// "Port 27374 is held by avahi-daemon (pid 812): replies cannot be received", or "... held by
// another program: ..." without a holder. Bytes of the name outside printable ASCII, and the
// backslash, are written as \xHH so that no name can steer a terminal or fake a message.
std::string PortHeldMessage(std::uint16_t port, const std::optional<PortHolder>& holder);

}  // namespace net
