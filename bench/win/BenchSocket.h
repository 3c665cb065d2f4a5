#pragma once

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include "net/UdpSender.h"

// The floors' socket: the program's port, bound as its listener binds it, with the receive
// buffer it asks for (wine passes it to the Linux socket beneath).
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

}  // namespace bench_socket
