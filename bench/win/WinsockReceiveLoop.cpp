// The floor for the Windows program's burst: a bare Winsock loop on the program's port with the
// receive buffer its listener asks for, recvfrom after recvfrom, counting discovery replies. It
// sends nothing: the burst comes from the lab's other namespace. "ready" is printed once bound;
// the loop ends QUIET_MS after the last datagram (or after a minute with none) and prints the
// count and the time from the first reply to the last.
//
//     bench_winsock_loop QUIET_MS
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "net/UdpSender.h"
#include "protocol/MessageCatalogue.h"

namespace {

// As the program's listener asks; wine passes it to the Linux socket beneath.
constexpr int kReceiveBuffer = 4 * 1024 * 1024;
constexpr DWORD kFirstDatagramLimitMs = 60000;

bool SetReceiveTimeout(SOCKET socket, DWORD milliseconds) {
    return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds),
                      sizeof milliseconds) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const DWORD quietMs = argc == 2 ? static_cast<DWORD>(std::atol(argv[1])) : 0;
    if (quietMs == 0) {
        std::fprintf(stderr, "usage: bench_winsock_loop QUIET_MS\n");
        return EXIT_FAILURE;
    }
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return EXIT_FAILURE;
    }
    const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(net::kAppliancePort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (socket == INVALID_SOCKET ||
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kReceiveBuffer),
                   sizeof kReceiveBuffer) != 0 ||
        !SetReceiveTimeout(socket, kFirstDatagramLimitMs) ||
        bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "bench_winsock_loop: socket setup failed: %d\n", WSAGetLastError());
        return EXIT_FAILURE;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<char> buffer(65536);
    int count = 0;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
    for (;;) {
        const int size =
            recvfrom(socket, buffer.data(), static_cast<int>(buffer.size()), 0, nullptr, nullptr);
        if (size == SOCKET_ERROR) {
            break;
        }
        if (protocol::RecogniseReply(
                std::string_view(buffer.data(), static_cast<std::size_t>(size))) !=
            protocol::ReplyKind::DiscoverResponse) {
            continue;
        }
        last = std::chrono::steady_clock::now();
        if (count++ == 0) {
            first = last;
            SetReceiveTimeout(socket, quietMs);
        }
    }
    closesocket(socket);
    WSACleanup();
    std::printf("winsock_loop_count %d\nwinsock_loop_span_ms %.1f\n", count,
                std::chrono::duration<double, std::milli>(last - first).count());
    return EXIT_SUCCESS;
}
