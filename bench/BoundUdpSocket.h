#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bench {

// As the tool's listener asks; the system grants up to twice net.core.rmem_max.
inline constexpr int kToolReceiveBuffer = 4 * 1024 * 1024;

// An IPv4 datagram socket bound to 0.0.0.0:port, read with plain recvfrom calls that give up
// after `timeout`. Failures raise std::runtime_error.
class BoundUdpSocket {
public:
    // A receiveBuffer of 0 keeps the system's default.
    BoundUdpSocket(std::uint16_t port, int receiveBuffer, std::chrono::milliseconds timeout);
    ~BoundUdpSocket();
    BoundUdpSocket(const BoundUdpSocket&) = delete;
    BoundUdpSocket& operator=(const BoundUdpSocket&) = delete;

    // The next datagram, valid until the next call; nullopt when none came within the timeout.
    std::optional<std::string_view> Receive();

private:
    int fd_;
    std::array<char, 65536> buffer_{};
};

}  // namespace bench
