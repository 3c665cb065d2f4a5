// The floor for the Windows program's burst: a bare Winsock loop on the program's port with the
// receive buffer its listener asks for, recvfrom after recvfrom, counting discovery replies. It
// sends nothing: the burst comes from the lab's other namespace. "ready" is printed once bound;
// the loop ends QUIET_MS after the last datagram (or after a minute with none) and prints the
// count and the time from the first reply to the last.
//
//     bench_winsock_loop QUIET_MS
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/win/BenchSocket.h"
#include "bench/win/ReplyCount.h"

int main(int argc, char** argv) {
    const std::optional<bench_socket::Floor> floor =
        bench_socket::StartFloor(argc, argv, "bench_winsock_loop");
    if (!floor) {
        return EXIT_FAILURE;
    }
    const SOCKET socket = floor->socket;
    const DWORD quietMs = floor->quietMs;
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<char> buffer(65536);
    ReplyCount replies;
    for (;;) {
        const int size =
            recvfrom(socket, buffer.data(), static_cast<int>(buffer.size()), 0, nullptr, nullptr);
        if (size == SOCKET_ERROR) {
            break;
        }
        if (replies.Take(std::string_view(buffer.data(), static_cast<std::size_t>(size))) &&
            replies.count() == 1) {
            bench_socket::SetReceiveTimeout(socket, quietMs);
        }
    }
    closesocket(socket);
    WSACleanup();
    replies.Print("winsock_loop");
    return EXIT_SUCCESS;
}
