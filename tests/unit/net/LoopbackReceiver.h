#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A plain socket on 127.0.0.1 with a system-chosen port, to see exactly what arrives.
class LoopbackReceiver {
public:
    struct Datagram {
        std::string bytes;
        std::uint16_t sourcePort = 0;
    };

    LoopbackReceiver();
    ~LoopbackReceiver();
    LoopbackReceiver(const LoopbackReceiver&) = delete;
    LoopbackReceiver& operator=(const LoopbackReceiver&) = delete;

    std::uint16_t Port() const { return port_; }
    // No value when nothing arrives within a generous time.
    std::optional<Datagram> Receive();

private:
    std::intptr_t socket_ = -1;
    std::uint16_t port_ = 0;
};
