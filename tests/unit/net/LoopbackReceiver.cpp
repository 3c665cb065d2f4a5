#include "LoopbackReceiver.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "net/SocketApi.h"

namespace {

constexpr std::chrono::seconds kPatience{30};
constexpr std::chrono::milliseconds kPollInterval{1};

}  // namespace

LoopbackReceiver::LoopbackReceiver() : socket_(net::sock::OpenUdp()) {
    // Throwing here means a constructed receiver always has a real port in port_.
    if (socket_ == net::sock::kNoHandle || !net::sock::Bind(socket_, {0x7F000001, 0})) {
        throw std::runtime_error("loopback receiver unavailable");
    }
    const auto local = net::sock::LocalEndpoint(socket_);
    if (!local) {
        throw std::runtime_error("loopback receiver unavailable");
    }
    port_ = local->port;
}

LoopbackReceiver::~LoopbackReceiver() {
    net::sock::Close(socket_);
}

// Polled rather than waited on: the socket layer's wait needs a wakeup, and a test has time.
std::optional<LoopbackReceiver::Datagram> LoopbackReceiver::Receive() {
    // 65536 bytes is larger than any UDP payload, so no datagram is cut short.
    std::vector<char> buffer(65536);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        net::sock::Endpoint from;
        if (const auto length = net::sock::ReceiveFrom(socket_, buffer, from)) {
            // Only the length returned is copied, so the reply holds exactly the datagram's bytes.
            return Datagram{std::string(buffer.data(), *length), from.port};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::nullopt;
}
