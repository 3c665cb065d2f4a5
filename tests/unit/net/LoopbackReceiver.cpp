#include "LoopbackReceiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kPatienceMs = 30000;

}  // namespace

LoopbackReceiver::LoopbackReceiver() : socket_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback receiver unavailable");
    }
    port_ = ntohs(address.sin_port);
}

LoopbackReceiver::~LoopbackReceiver() {
    close(socket_);
}

std::optional<LoopbackReceiver::Datagram> LoopbackReceiver::Receive() {
    pollfd ready{socket_, POLLIN, 0};
    if (poll(&ready, 1, kPatienceMs) != 1) {
        return std::nullopt;
    }
    std::vector<char> buffer(65536);
    sockaddr_in source{};
    socklen_t length = sizeof source;
    const ssize_t received = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&source), &length);
    if (received < 0) {
        return std::nullopt;
    }
    return Datagram{std::string(buffer.data(), static_cast<std::size_t>(received)),
                    ntohs(source.sin_port)};
}
