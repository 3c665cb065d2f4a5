// The replies of a burst sent at a fixed rate: the datagrams appliance-sim --burst would send
// (distinct appliances 02-00-00-00-00-01, ...), broadcast to port 27374, each on its own slot of
// a fixed schedule, so that a receiver that keeps up sees the same stream every run. Only in the
// lab's namespace a. Prints the time from the first send to the last.
//
//     bench_paced_replies COUNT PER_SECOND
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "Appliance.h"
#include "bench/LabNamespace.h"
#include "net/UdpSender.h"

int main(int argc, char** argv) {
    const long count = argc == 3 ? std::atol(argv[1]) : 0;
    const long perSecond = argc == 3 ? std::atol(argv[2]) : 0;
    if (count <= 0 || perSecond <= 0) {
        std::fprintf(stderr, "usage: bench_paced_replies COUNT PER_SECOND\n");
        return EXIT_FAILURE;
    }
    try {
        bench::RequireLabNamespace('a');
        std::vector<std::string> replies;
        replies.reserve(static_cast<std::size_t>(count));
        for (const sim::Appliance& appliance :
             sim::GenerateAppliances(static_cast<std::size_t>(count), 1)) {
            replies.push_back(sim::DiscoverResponse(appliance));
        }
        net::UdpSender sender;
        const std::chrono::duration<double> slot(1.0 / static_cast<double>(perSecond));
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t n = 0; n < replies.size(); ++n) {
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            slot * static_cast<double>(n)));
            sender.Send(replies[n]);
        }
        const std::chrono::duration<double, std::milli> span =
            std::chrono::steady_clock::now() - start;
        std::printf("sender_span_ms %.1f\n", span.count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_paced_replies: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
