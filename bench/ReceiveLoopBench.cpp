// The floor for taking in a burst: a plain recvfrom loop with the receive buffer the tool asks
// for. Run in the lab's namespace b while appliance-sim --burst answers in namespace a: it
// broadcasts one discovery request and counts the replies until COUNT have come or none for a
// second (on a busy machine the first may take longer).
//
//     bench_receive_loop COUNT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/ArrivalSpan.h"
#include "bench/BoundUdpSocket.h"
#include "bench/Discovery.h"
#include "bench/LabNamespace.h"

namespace {

constexpr std::chrono::seconds kQuiet{1};
constexpr std::chrono::seconds kFirstReplyLimit{10};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_receive_loop COUNT\n");
        return EXIT_FAILURE;
    }
    try {
        bench::RequireLabNamespace('b');
        const int expected = std::atoi(argv[1]);
        bench::BoundUdpSocket socket(net::kAppliancePort, bench::kToolReceiveBuffer, kQuiet);
        bench::BroadcastDiscovery();
        const auto firstReplyDeadline = std::chrono::steady_clock::now() + kFirstReplyLimit;
        bench::ArrivalSpan span;
        while (span.Count() < expected) {
            const auto datagram = socket.Receive();
            if (!datagram && span.Count() == 0 &&
                std::chrono::steady_clock::now() < firstReplyDeadline) {
                continue;
            }
            if (!datagram) {
                break;
            }
            if (protocol::RecogniseReply(*datagram) == protocol::ReplyKind::DiscoverResponse) {
                span.Record();
            }
        }
        std::printf("loop_count %d\nloop_us_per_reply %.3f\n", span.Count(),
                    span.MicrosPerArrival());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_receive_loop: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
