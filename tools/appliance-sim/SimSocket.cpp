/*
 * Wraps one IPv4 UDP socket in POSIX calls. The constructor opens it close-on-exec, turns on
 * broadcast, address reuse and IP_PKTINFO, and binds it; any failure there throws
 * std::runtime_error with the system's reason and closes the descriptor first. WaitReadable blocks
 * with the caller's signal mask, then Receive takes one queued datagram at a time without blocking
 * and copies it out of the shared member buffer. The packet-info control message supplies the
 * address the sender targeted. Send reports errno as a value instead of throwing, so one failed
 * reply does not end the run.
 */
#include "SimSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

// Larger than any UDP payload, so no datagram is ever cut.
constexpr std::size_t kReceiveBuffer = 65536;

// Reads errno while building the message, so call it right after the failing system call, before
// anything else can overwrite errno.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_in ToAddress(const Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    // inet_pton returns 1 only for dotted-decimal IPv4 text, so host names such as localhost are
    // rejected here, not resolved.
    if (inet_pton(AF_INET, endpoint.address.c_str(), &address.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + endpoint.address);
    }
    return address;
}

Endpoint FromAddress(const sockaddr_in& address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    // INET_ADDRSTRLEN leaves room for the longest dotted-decimal text plus its terminator, so the
    // conversion always fits.
    inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
    return {text.data(), ntohs(address.sin_port)};
}

void EnableOption(int fd, int option, const char* name) {
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, option, &on, sizeof on) != 0) {
        Fail(std::string("setsockopt ") + name);
    }
}

}  // namespace

SimSocket::SimSocket(const std::string& bindAddress, std::uint16_t port)
    : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), buffer_(kReceiveBuffer, '\0') {
    if (fd_ < 0) {
        Fail("socket");
    }
    // A throwing constructor never runs the destructor, so the open descriptor is closed here by
    // hand before the exception moves on.
    try {
        EnableOption(fd_, SO_BROADCAST, "SO_BROADCAST");
        EnableOption(fd_, SO_REUSEADDR, "SO_REUSEADDR");
        const int on = 1;
        // Makes recvmsg attach the destination address of each datagram, which Receive reads to
        // tell a broadcast from a unicast request.
        if (setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
            Fail("setsockopt IP_PKTINFO");
        }
        const sockaddr_in address = ToAddress({bindAddress, port});
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            Fail("bind " + Endpoint{bindAddress, port}.Text());
        }
    } catch (...) {
        close(fd_);
        throw;
    }
}

SimSocket::~SimSocket() {
    close(fd_);
}

// Reports the address and port actually bound, including the port the kernel picked when the
// socket was bound to port 0.
Endpoint SimSocket::Local() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    return FromAddress(address);
}

bool SimSocket::WaitReadable(const sigset_t& waitMask) const {
    pollfd entry{fd_, POLLIN, 0};
    // ppoll swaps in waitMask only for the wait, so a stop signal can interrupt here (returning -1
    // with EINTR) but not between calls; the null timeout waits indefinitely.
    return ppoll(&entry, 1, nullptr, &waitMask) > 0;
}

std::optional<ReceivedDatagram> SimSocket::Receive() {
    sockaddr_in address{};
    iovec data{buffer_.data(), buffer_.size()};
    std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
    msghdr header{};
    header.msg_name = &address;
    header.msg_namelen = sizeof address;
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    // MSG_DONTWAIT makes an empty queue return -1 at once; that nullopt is what ends the caller's
    // drain loop, and any other receive error ends it the same way.
    const ssize_t received = recvmsg(fd_, &header, MSG_DONTWAIT);
    if (received < 0) {
        return std::nullopt;
    }
    ReceivedDatagram datagram{buffer_.substr(0, static_cast<std::size_t>(received)),
                              FromAddress(address), Local()};
    for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr;
         item = CMSG_NXTHDR(&header, item)) {
        if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            // Copied out because CMSG_DATA need not be aligned for in_pktinfo.
            std::memcpy(&info, CMSG_DATA(item), sizeof info);
            sockaddr_in destination{};
            destination.sin_addr = info.ipi_addr;
            datagram.destination.address = FromAddress(destination).address;
        }
    }
    return datagram;
}

int SimSocket::Send(std::string_view bytes, const Endpoint& to) const {
    const sockaddr_in address = ToAddress(to);
    const ssize_t sent = sendto(fd_, bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) {
        return errno;
    }
    // A short count is reported as EMSGSIZE so that callers still see a nonzero error.
    return static_cast<std::size_t>(sent) == bytes.size() ? 0 : EMSGSIZE;
}

}  // namespace sim
