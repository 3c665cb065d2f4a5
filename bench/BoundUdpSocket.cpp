/*
 * Opens, configures and binds the socket in the constructor, closing the descriptor if any step
 * throws, so a finished object always owns a bound descriptor that the destructor closes. Receive
 * reads one datagram into the member buffer and returns nullopt on a timeout or interruption, so
 * callers loop until nullopt. Other failures become std::runtime_error carrying strerror(errno).
 */
#include "bench/BoundUdpSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void SetOption(int fd, int option, const void* value, socklen_t size, const char* name) {
    if (setsockopt(fd, SOL_SOCKET, option, value, size) != 0) {
        Fail(std::string("setsockopt ") + name);
    }
}

}  // namespace

BoundUdpSocket::BoundUdpSocket(std::uint16_t port, int receiveBuffer,
                               std::chrono::milliseconds timeout)
    : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) {
        Fail("socket");
    }
    try {
        if (receiveBuffer > 0) {
            SetOption(fd_, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer, "SO_RCVBUF");
        }
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
        // Splits the timeout into whole seconds and leftover microseconds: 2500 ms gives 2500000
        // us, so {2, 500000}; 200 ms gives {0, 200000}.
        const timeval limit{micros / 1000000, micros % 1000000};
        SetOption(fd_, SO_RCVTIMEO, &limit, sizeof limit, "SO_RCVTIMEO");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            Fail("bind 0.0.0.0:" + std::to_string(port));
        }
    } catch (...) {
        // A constructor that throws never reaches the destructor, so the descriptor is closed here
        // before rethrowing.
        close(fd_);
        throw;
    }
}

BoundUdpSocket::~BoundUdpSocket() {
    close(fd_);
}

std::optional<std::string_view> BoundUdpSocket::Receive() {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t length = recvfrom(fd_, buffer_.data(), buffer_.size(), 0,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) {
        // A SO_RCVTIMEO timeout shows as EAGAIN or EWOULDBLOCK; a signal interrupting the wait
        // (EINTR) also ends the read as if nothing came.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return std::nullopt;
        }
        Fail("recvfrom");
    }
    // A view into buffer_, so the next Receive overwrites what it shows.
    return std::string_view(buffer_.data(), static_cast<std::size_t>(length));
}

}  // namespace bench
