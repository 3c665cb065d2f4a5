/*
 * Implements the socket layer with POSIX and Linux calls. Handles are descriptors and errno is the
 * error number. recvmmsg reads runs of datagrams, and IP_PKTINFO reports each one's arrival card;
 * sendmsg with IP_PKTINFO picks the outgoing card. An eventfd, polled alongside the socket, serves
 * as the wakeup. getaddrinfo does the lookups and getifaddrs lists the interfaces. Every address
 * passes through ToSockaddr or FromSockaddr, so callers see host byte order.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "net/SocketAddress.h"
#include "net/SocketApi.h"

namespace net::sock {

const int kAddressInUse = EADDRINUSE;
const int kMessageTooLong = EMSGSIZE;
// The resolver's own number for an unknown name (netdb.h), as Winsock's WSAHOST_NOT_FOUND is
// there; it is never confused with an errno because the lookup failure carries its own text.
const int kHostNotFound = HOST_NOT_FOUND;

namespace {

// Handles here are descriptors, which always fit an int.
int Fd(Handle handle) {
    return static_cast<int>(handle);
}

// Room for one IP_PKTINFO control message, aligned as the kernel writes it.
struct ArrivalControl {
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> bytes{};
};

// The index is reset first, so a datagram that carries no IP_PKTINFO message reports 0 instead of
// a value left from an earlier run in the same slot.
void ReadArrival(msghdr& message, Received& received) {
    received.interfaceIndex = 0;
    for (cmsghdr* control = CMSG_FIRSTHDR(&message); control != nullptr;
         control = CMSG_NXTHDR(&message, control)) {
        if (control->cmsg_level == IPPROTO_IP && control->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            // The data is copied out rather than read in place, because CMSG_DATA gives no
            // alignment promise for in_pktinfo.
            std::memcpy(&info, CMSG_DATA(control), sizeof info);
            received.interfaceIndex = static_cast<unsigned>(info.ipi_ifindex);
        }
    }
}

}  // namespace

int LastError() {
    // errno is per thread, so it must be read right after the failing call, before another call
    // changes it.
    return errno;
}

Handle OpenUdp() {
    // SOCK_CLOEXEC keeps the descriptor out of programs this process starts with exec.
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

bool SetOption(Handle socket, Option option, int value) {
    // Both options live at the SOL_SOCKET level and take an int.
    return setsockopt(Fd(socket), SOL_SOCKET, OptionName(option), &value, sizeof value) == 0;
}

std::optional<int> GetOption(Handle socket, Option option) {
    int value = 0;
    socklen_t length = sizeof value;
    if (getsockopt(Fd(socket), SOL_SOCKET, OptionName(option), &value, &length) != 0) {
        return std::nullopt;
    }
    // Linux reports the receive buffer as double the size that was set, since it counts its own
    // bookkeeping.
    return value;
}

bool Bind(Handle socket, Endpoint local) {
    const sockaddr_in address = ToSockaddr(local);
    return bind(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

std::optional<Endpoint> LocalEndpoint(Handle socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    return FromSockaddr(address);
}

std::optional<std::size_t> ReceiveFrom(Handle socket, std::span<char> buffer, Endpoint& from) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // MSG_TRUNC makes the result the datagram's real length, so an oversize one is recognised.
    const ssize_t received =
        recvfrom(Fd(socket), buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT,
                 reinterpret_cast<sockaddr*>(&address), &length);
    // With MSG_DONTWAIT, an empty queue fails with EAGAIN and also gives no value.
    if (received < 0) {
        return std::nullopt;
    }
    from = FromSockaddr(address);
    return static_cast<std::size_t>(received);
}

std::size_t ReceiveRun(Handle socket, std::span<char> slots, std::size_t slotBytes,
                       std::span<Received> received) {
    // For example, 131072 bytes of slots at 2048 bytes each allow 64, and 16 Received entries then
    // cut that to 16. A slotBytes of 0 gives 0, so nothing is divided by zero.
    const std::size_t count =
        std::min({kMaxRun, received.size(), slotBytes == 0 ? 0 : slots.size() / slotBytes});
    // The arrays are fixed at kMaxRun and value-initialised, so a run allocates nothing and unused
    // entries stay zero.
    std::array<mmsghdr, kMaxRun> messages{};
    std::array<iovec, kMaxRun> vectors{};
    std::array<sockaddr_in, kMaxRun> addresses{};
    std::array<ArrivalControl, kMaxRun> controls{};
    for (std::size_t i = 0; i < count; ++i) {
        vectors[i] = {slots.data() + i * slotBytes, slotBytes};
        messages[i].msg_hdr.msg_iov = &vectors[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &addresses[i];
        messages[i].msg_hdr.msg_namelen = sizeof addresses[i];
        messages[i].msg_hdr.msg_control = controls[i].bytes.data();
        // The kernel delivers IP_PKTINFO only into a control buffer given here, and shrinks
        // msg_controllen to what it wrote, which ReadArrival then walks.
        messages[i].msg_hdr.msg_controllen = controls[i].bytes.size();
    }
    // One call for the whole run; MSG_TRUNC makes each length the datagram's real one.
    const int read = recvmmsg(Fd(socket), messages.data(), static_cast<unsigned>(count),
                              MSG_TRUNC | MSG_DONTWAIT, nullptr);
    // A failure, EAGAIN included, and an empty queue both give 0; errno is still left for
    // LastError.
    if (read <= 0) {
        return 0;
    }
    const auto readCount = static_cast<std::size_t>(read);
    for (std::size_t i = 0; i < readCount; ++i) {
        const bool truncated = (messages[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
        // The length is forced past the slot, so a datagram that did not fit always shows as too
        // long. For a 1500-byte slot, a reported 4000 stays 4000, but a reported 1500 becomes
        // 1501.
        received[i].length = truncated ? std::max<std::size_t>(messages[i].msg_len, slotBytes + 1)
                                       : messages[i].msg_len;
        received[i].from = FromSockaddr(addresses[i]);
        ReadArrival(messages[i].msg_hdr, received[i]);
    }
    return readCount;
}

std::optional<std::size_t> SendTo(Handle socket, std::string_view bytes, Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const ssize_t sent = sendto(Fd(socket), bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(sent);
}

std::optional<std::size_t> SendToVia(Handle socket, std::string_view bytes, Endpoint to,
                                     unsigned interfaceIndex) {
    if (interfaceIndex == 0) {
        // Index 0 sends a plain datagram with no control message.
        return SendTo(socket, bytes, to);
    }
    sockaddr_in address = ToSockaddr(to);
    // sendmsg only reads the bytes; iovec simply has no const pointer.
    iovec vector{const_cast<char*>(bytes.data()), bytes.size()};
    ArrivalControl control;
    msghdr message{};
    message.msg_name = &address;
    message.msg_namelen = sizeof address;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes.data();
    message.msg_controllen = control.bytes.size();
    // The buffer holds exactly one header and its payload, so CMSG_FIRSTHDR returns the buffer's
    // start.
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    // Naming the card alone is enough: the limited broadcast then leaves there, route or not,
    // and no privilege is needed.
    in_pktinfo info{};
    // ipi_spec_dst is left zero, so the kernel chooses the source address for that card.
    info.ipi_ifindex = static_cast<int>(interfaceIndex);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    const ssize_t sent = sendmsg(Fd(socket), &message, 0);
    if (sent < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(sent);
}

bool RequestArrivalInterface(Handle socket) {
    const int on = 1;
    // This is an IP-level option, unlike the SOL_SOCKET ones in SetOption.
    return setsockopt(Fd(socket), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
}

void ShutdownSend(Handle socket) {
    shutdown(Fd(socket), SHUT_WR);
}

void Close(Handle socket) {
    close(Fd(socket));
}

Handle OpenWakeup() {
    // The counter starts at 0 and stays readable while it is nonzero. EFD_NONBLOCK keeps a raise
    // from ever blocking.
    return eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void RaiseWakeup(Handle wakeup) {
    const std::uint64_t one = 1;
    // Can only fail when the counter is saturated, and then it is raised already.
    [[maybe_unused]] const ssize_t written = write(Fd(wakeup), &one, sizeof one);
}

void CloseWakeup(Handle wakeup) {
    close(Fd(wakeup));
}

Readiness WaitReadable(Handle socket, Handle wakeup) {
    // The wakeup comes first and is tested first, which is what lets it win a tie.
    pollfd fds[2] = {{Fd(wakeup), POLLIN, 0}, {Fd(socket), POLLIN, 0}};
    // The timeout of -1 waits without limit. A signal that interrupts poll also reports Failed.
    if (poll(fds, 2, -1) < 0) {
        return Readiness::Failed;
    }
    if (fds[0].revents != 0) {
        return Readiness::Wakeup;
    }
    // Any nonzero revents counts, so an error or hang-up on the socket reports Socket and shows up
    // at the next receive.
    return fds[1].revents != 0 ? Readiness::Socket : Readiness::Failed;
}

LookupResult LookupIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // Only EAI_SYSTEM puts the cause in errno.
    if (status == EAI_SYSTEM) {
        return LookupResult{std::nullopt, errno, false};
    }
    if (status != 0 || found == nullptr) {
        // Every other resolver failure, temporary ones included, is reported as host not found.
        return LookupResult{std::nullopt, kHostNotFound, true};
    }
    sockaddr_in address{};
    // AF_INET in the hints makes ai_addr a sockaddr_in; only the first result is used.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return LookupResult{FromSockaddr(address).address, 0, false};
}

std::optional<std::vector<std::uint32_t>> InterfaceIPv4Addresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> addresses;
    // Every IPv4 entry is taken, loopback and interfaces that are down included; entries without
    // an address are skipped.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            sockaddr_in address{};
            std::memcpy(&address, entry->ifa_addr, sizeof address);
            addresses.push_back(FromSockaddr(address).address);
        }
    }
    freeifaddrs(list);
    return addresses;
}

std::vector<InterfaceEntry> BroadcastInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {};
    }
    // Both flags must be set, and loopback is excluded on its own test.
    constexpr unsigned kWanted = IFF_UP | IFF_BROADCAST;
    std::vector<InterfaceEntry> found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & kWanted) != kWanted || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        // if_nametoindex gives 0 for a name it cannot resolve.
        const unsigned index = if_nametoindex(entry->ifa_name);
        // A card with several addresses is listed once, with its first.
        if (index == 0 || std::any_of(found.begin(), found.end(), [index](const InterfaceEntry& e) {
                return e.index == index;
            })) {
            continue;
        }
        sockaddr_in address{};
        std::memcpy(&address, entry->ifa_addr, sizeof address);
        found.push_back({index, entry->ifa_name, FromSockaddr(address).address});
    }
    freeifaddrs(list);
    return found;
}

// The address is the card's own from the list, not the kernel's reply address for the datagram:
// that one follows the route back to the source, which for an appliance outside the card's
// subnet may be another card's.
std::optional<InterfaceEntry> InterfaceByIndex(unsigned index) {
    std::array<char, IF_NAMESIZE> name{};
    // An unknown index, 0 included, fails here and gives no value.
    if (if_indextoname(index, name.data()) == nullptr) {
        return std::nullopt;
    }
    InterfaceEntry found{index, name.data(), 0};
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // When the list cannot be read, the card is still reported, with address 0.
        return found;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
            found.name == entry->ifa_name) {
            sockaddr_in address{};
            std::memcpy(&address, entry->ifa_addr, sizeof address);
            found.address = FromSockaddr(address).address;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace net::sock
