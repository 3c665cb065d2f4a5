#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Sends datagrams numbered 0, 1, 2, ... to 127.0.0.1 from a thread of its own, to whatever port
// it was last aimed at. While it runs more than a small window ahead of the last number
// delivered it slows to one datagram per gap, so it keeps sending while the listener is down
// and does not bury it in drops while it is up.
class PacedSender {
public:
    PacedSender();
    ~PacedSender();  // stops
    PacedSender(const PacedSender&) = delete;
    PacedSender& operator=(const PacedSender&) = delete;

    void Aim(std::uint16_t port);
    void Delivered(std::uint64_t number);
    // Every number below this has been sent, or its send has failed.
    std::uint64_t Sent() const;
    std::uint64_t Failed() const;
    void Stop();

private:
    void Run();

    std::atomic<std::uint16_t> port_{0};
    std::atomic<std::uint64_t> lastDelivered_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> failed_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
