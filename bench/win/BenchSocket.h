#pragma once

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "net/UdpSender.h"

// The floors' start and socket: the program's port, bound as its listener binds it, with the
// receive buffer it asks for (wine passes it to the Linux socket beneath).
namespace bench_socket {

inline constexpr int kReceiveBuffer = 4 * 1024 * 1024;
// How long a floor waits for the burst's first datagram.
inline constexpr DWORD kFirstDatagramLimitMs = 60000;

inline bool SetReceiveTimeout(SOCKET socket, DWORD milliseconds) {
    return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds),
                      sizeof milliseconds) == 0;
}

// A blocking socket on the appliance port, or INVALID_SOCKET (WSAGetLastError() says why).
inline SOCKET BindAppliancePort() {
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
        if (socket != INVALID_SOCKET) {
            const int error = WSAGetLastError();
            closesocket(socket);
            WSASetLastError(error);
        }
        return INVALID_SOCKET;
    }
    return socket;
}

// A floor's start: QUIET_MS from its command line, Winsock started and the port bound. On failure
// it says why on stderr in the name of `program`, and gives nothing.
struct Floor {
    DWORD quietMs;
    SOCKET socket;
};

inline std::optional<Floor> StartFloor(int argc, char** argv, const char* program) {
    const DWORD quietMs = argc == 2 ? static_cast<DWORD>(std::atol(argv[1])) : 0;
    if (quietMs == 0) {
        std::fprintf(stderr, "usage: %s QUIET_MS\n", program);
        return std::nullopt;
    }
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        std::fprintf(stderr, "%s: Winsock did not start\n", program);
        return std::nullopt;
    }
    const SOCKET socket = BindAppliancePort();
    if (socket == INVALID_SOCKET) {
        std::fprintf(stderr, "%s: socket setup failed: %d\n", program, WSAGetLastError());
        return std::nullopt;
    }
    return Floor{quietMs, socket};
}

}  // namespace bench_socket
