// The cost per datagram of taking in a burst that is already queued: the listener (receive thread,
// hand-over, a handler that only counts on the owner thread) beside the floor, a plain recvfrom
// loop draining the same burst from one socket. Both aim at 127.0.0.1 only; run it in a private
// network namespace (unshare -n, loopback up). Prints "key value" lines, the min, median and max
// of PASSES passes of COUNT datagrams each.
//
//     bench_queued_drain COUNT PASSES
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Spread.h"
#include "net/SocketApi.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"

namespace {

constexpr int kReceiveBuffer = 4 * 1024 * 1024;
// The size of a typical discovery reply.
const std::string kReply(110, 'R');

using Clock = std::chrono::steady_clock;

double MicrosPer(Clock::duration elapsed, int count) {
    return std::chrono::duration<double, std::micro>(elapsed).count() / count;
}

void SendBurst(std::uint16_t port, int count) {
    net::UdpSender sender("127.0.0.1", port);
    for (int i = 0; i < count; ++i) {
        sender.Send(kReply);
    }
}

// The floor: one socket, the whole burst queued, then read with recvfrom until it is empty.
double BareDrain(int count) {
    const net::sock::Handle socket = net::sock::OpenUdp();
    net::sock::SetOption(socket, net::sock::Option::ReceiveBuffer, kReceiveBuffer);
    if (!net::sock::Bind(socket, {0x7F000001, 0})) {
        throw std::runtime_error("bind failed");
    }
    SendBurst(net::sock::LocalEndpoint(socket)->port, count);
    std::array<char, 8192> buffer{};
    net::sock::Endpoint from;
    int received = 0;
    const auto start = Clock::now();
    while (net::sock::ReceiveFrom(socket, buffer, from)) {
        ++received;
    }
    const auto elapsed = Clock::now() - start;
    net::sock::Close(socket);
    if (received != count) {
        throw std::runtime_error("bare loop lost " + std::to_string(count - received));
    }
    return MicrosPer(elapsed, count);
}

// The owner thread's event queue, reduced to what the listener needs.
class OwnerQueue {
public:
    net::Poster Poster() {
        return [this](std::function<void()> call) {
            const std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
            posted_.notify_one();
        };
    }

    void RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::unique_lock lock(mutex_);
            posted_.wait(lock, [this] { return !calls_.empty(); });
            auto call = std::move(calls_.front());
            calls_.pop_front();
            lock.unlock();
            call();
        }
    }

    void WaitForPosted() {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [this] { return !calls_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

// The burst is queued while the owner thread is busy elsewhere, then the owner thread starts
// taking deliveries: timed from there to the last datagram handled.
double ListenerDrain(int count) {
    OwnerQueue owner;
    int handled = 0;
    net::UdpListener listener(
        owner.Poster(),
        [&handled](std::string_view, const net::Binding&, const net::Arrival&) { ++handled; },
        "127.0.0.1", 0);
    listener.Activate();
    SendBurst(listener.binding().localPort, count);
    owner.WaitForPosted();
    const auto start = Clock::now();
    owner.RunUntil([&] { return handled == count; });
    const auto elapsed = Clock::now() - start;
    listener.Deactivate();
    return MicrosPer(elapsed, count);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc == 3 ? std::atoi(argv[1]) : 0;
    const int passes = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count <= 0 || passes <= 0) {
        std::fprintf(stderr, "usage: bench_queued_drain COUNT PASSES\n");
        return EXIT_FAILURE;
    }
    try {
        std::vector<double> bare;
        std::vector<double> listener;
        std::vector<double> ratio;
        for (int pass = 0; pass < passes; ++pass) {
            bare.push_back(BareDrain(count));
            listener.push_back(ListenerDrain(count));
            ratio.push_back(listener.back() / bare.back());
        }
        std::printf("drain_count %d\n", count);
        bench::PrintSpread("drain_floor_us_per_datagram", bare);
        bench::PrintSpread("drain_listener_us_per_datagram", listener);
        bench::PrintSpread("drain_listener_over_floor", ratio);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_queued_drain: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
