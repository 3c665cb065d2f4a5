#pragma once

#include <signal.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct Endpoint {
    std::string address;  // dotted-decimal
    std::uint16_t port = 0;

    std::string Text() const { return address + ":" + std::to_string(port); }
};

struct ReceivedDatagram {
    std::string bytes;
    Endpoint peer;
    Endpoint destination;  // as addressed by the sender: shows whether it was a broadcast
};

// The appliances' one IPv4 UDP socket: receives the requests and sends the replies, so replies
// come from the bound port as an appliance's would. Address reuse is on so that several
// simulators can share a port in one lab namespace.
class SimSocket {
public:
    // Raises std::runtime_error naming the failed call and the system's reason.
    SimSocket(const std::string& bindAddress, std::uint16_t port);
    ~SimSocket();
    SimSocket(const SimSocket&) = delete;
    SimSocket& operator=(const SimSocket&) = delete;

    Endpoint Local() const;
    // Waits with the given signal mask; false when a signal interrupted the wait.
    bool WaitReadable(const sigset_t& waitMask) const;
    // The next queued datagram, if any; never blocks.
    std::optional<ReceivedDatagram> Receive();
    // 0, or the errno of the failed send.
    int Send(std::string_view bytes, const Endpoint& to) const;

private:
    int fd_;
    std::string buffer_;
};

}  // namespace sim
