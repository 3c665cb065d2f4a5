/*
 * Sends text datagrams through one IPv4 UDP socket with broadcast enabled, to a host and port
 * fixed at construction. The constructor opens the socket and the destructor closes it. SendOn
 * reopens the socket if it was closed, resolves the host again on every call, and turns failed or
 * partial sends into raised errors.
 */
#include "net/UdpSender.h"

#include <utility>

#include "net/Ipv4Address.h"
#include "net/SocketApi.h"
#include "net/SocketError.h"

namespace net {

UdpSender::UdpSender(std::string targetHost, std::uint16_t targetPort)
    : targetHost_(std::move(targetHost)), targetPort_(targetPort) {
    Open();
}

UdpSender::~UdpSender() {
    Close();
}

void UdpSender::Send(std::string_view text) {
    SendOn(text, 0);
}

void UdpSender::SendOn(std::string_view text, unsigned interfaceIndex) {
    const sock::Endpoint target{ResolveIPv4(targetHost_), targetPort_};
    if (socket_ == sock::kNoHandle) {
        Open();
    }
    const auto sent = sock::SendToVia(socket_, text, target, interfaceIndex);
    if (!sent) {
        const int error = sock::LastError();
        if (error == sock::kMessageTooLong) {
            Raise(kPackageTooBig);
        }
        RaiseSocketError(error);
    }
    // A partial send is reported as an error, not retried.
    if (*sent < text.size()) {
        Raise(kNotAllBytesSent);
    }
}

std::uint16_t UdpSender::LocalPort() const {
    const auto local = sock::LocalEndpoint(socket_);
    // Before the system has assigned a port, or when the query fails, this reads 0.
    return local ? local->port : 0;
}

void UdpSender::Open() {
    socket_ = sock::OpenUdp();
    if (socket_ == sock::kNoHandle) {
        Raise(kCannotAllocateSocket);
    }
    if (!sock::SetOption(socket_, sock::Option::Broadcast, 1)) {
        // The error code is read before Close, whose system calls could replace it. The socket is
        // closed so that no handle without broadcast permission stays open.
        const int error = sock::LastError();
        Close();
        RaiseSocketError(error);
    }
}

void UdpSender::Close() {
    if (socket_ != sock::kNoHandle) {
        sock::Close(socket_);
        // Resetting to kNoHandle makes a second Close do nothing and lets SendOn reopen the
        // socket.
        socket_ = sock::kNoHandle;
    }
}

}  // namespace net
