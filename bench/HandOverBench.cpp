// The floor of the listener's hand-over: two threads passing a turn back and forth under a
// mutex and two condition variables, as the delivery mailbox does, with no network and no Qt.
// Prints the median of a few passes, each of ROUND_TRIPS round trips.
//
//     bench_handover ROUND_TRIPS
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

class PingPong {
public:
    // Returns once the other thread has taken the turn and handed it back.
    void RoundTrip() {
        std::unique_lock lock(mutex_);
        handedOver_ = true;
        handOver_.notify_one();
        handBack_.wait(lock, [this] { return !handedOver_; });
    }

    void Answer(int times) {
        std::unique_lock lock(mutex_);
        for (int i = 0; i < times; ++i) {
            handOver_.wait(lock, [this] { return handedOver_; });
            handedOver_ = false;
            handBack_.notify_one();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable handOver_;
    std::condition_variable handBack_;
    bool handedOver_ = false;
};

// Round trips before timing, so that both threads are running and the caches are warm.
constexpr int kWarmUp = 1000;
constexpr int kPasses = 3;

double MicrosPerRoundTrip(PingPong& pingPong, int roundTrips) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < roundTrips; ++i) {
        pingPong.RoundTrip();
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / roundTrips;
}

}  // namespace

int main(int argc, char** argv) {
    const int roundTrips = argc == 2 ? std::atoi(argv[1]) : 0;
    if (roundTrips <= 0) {
        std::fprintf(stderr, "usage: bench_handover ROUND_TRIPS\n");
        return EXIT_FAILURE;
    }
    PingPong pingPong;
    std::thread other([&pingPong, roundTrips] { pingPong.Answer(kWarmUp + kPasses * roundTrips); });
    MicrosPerRoundTrip(pingPong, kWarmUp);
    std::array<double, kPasses> passes{};
    for (double& pass : passes) {
        pass = MicrosPerRoundTrip(pingPong, roundTrips);
    }
    other.join();
    std::sort(passes.begin(), passes.end());
    std::printf("handover_us_per_round_trip %.3f\n", passes[kPasses / 2]);
    return EXIT_SUCCESS;
}
