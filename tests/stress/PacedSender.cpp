/*
 * One thread sends consecutive numbers to the last port given to Aim and does nothing while the
 * port is still 0. Delivered feeds back the receiver's latest number, which throttles the sender.
 * Stop ends the loop and joins, and it can be called again from the destructor.
 */
#include "PacedSender.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/UdpSender.h"

namespace {

constexpr std::uint64_t kWindow = 32;
constexpr std::chrono::microseconds kSlowGap{100};

}  // namespace

PacedSender::PacedSender() : thread_([this] { Run(); }) {}

PacedSender::~PacedSender() {
    Stop();
}

void PacedSender::Aim(std::uint16_t port) {
    port_ = port;
}

void PacedSender::Delivered(std::uint64_t number) {
    lastDelivered_ = number;
}

std::uint64_t PacedSender::Sent() const {
    return sent_;
}

std::uint64_t PacedSender::Failed() const {
    return failed_;
}

void PacedSender::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PacedSender::Run() {
    std::unique_ptr<net::UdpSender> sender;
    std::uint16_t aimedAt = 0;
    while (!stop_) {
        const std::uint16_t port = port_;
        if (port == 0) {
            std::this_thread::sleep_for(kSlowGap);
            continue;
        }
        // After the listener is reactivated on a new port, a fresh sender is made for that port.
        if (port != aimedAt) {
            sender = std::make_unique<net::UdpSender>("127.0.0.1", port);
            aimedAt = port;
        }
        // Counted before it goes out, so that no delivery can outrun the count.
        const std::uint64_t number = sent_++;
        // Throttles once more than 32 numbers are outstanding: number 40 with 5 delivered gives 35
        // > 32, so it waits 100 µs before this send.
        if (number - lastDelivered_ > kWindow) {
            std::this_thread::sleep_for(kSlowGap);
        }
        try {
            sender->Send(std::to_string(number));
        } catch (const std::runtime_error&) {
            ++failed_;
        }
    }
}
