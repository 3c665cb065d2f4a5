#include "net/SocketError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace net {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 38> kDescriptions{{
    {EINTR, "Interrupted system call."},
    {EBADF, "Bad file number."},
    {EACCES, "Access denied."},
    {EFAULT, "Bad address."},
    {EINVAL, "Invalid argument."},
    {EMFILE, "Too many open files."},
    {EWOULDBLOCK, "Operation would block. "},
    {EINPROGRESS, "Operation now in progress."},
    {EALREADY, "Operation already in progress."},
    {ENOTSOCK, "Socket operation on non-socket."},
    {EDESTADDRREQ, "Destination address required."},
    {EMSGSIZE, "Message too long."},
    {EPROTOTYPE, "Protocol wrong type for socket."},
    {ENOPROTOOPT, "Bad protocol option."},
    {EPROTONOSUPPORT, "Protocol not supported."},
    {ESOCKTNOSUPPORT, "Socket type not supported."},
    {EOPNOTSUPP, "Operation not supported on socket."},
    {EPFNOSUPPORT, "Protocol family not supported."},
    {EAFNOSUPPORT, "Address family not supported by protocol family."},
    {EADDRINUSE, "Address already in use."},
    {EADDRNOTAVAIL, "Cannot assign requested address."},
    {ENETDOWN, "Network is down."},
    {ENETUNREACH, "Network is unreachable."},
    {ENETRESET, "Net dropped connection or reset."},
    {ECONNABORTED, "Software caused connection abort."},
    {ECONNRESET, "Connection reset by peer."},
    {ENOBUFS, "No buffer space available."},
    {EISCONN, "Socket is already connected."},
    {ENOTCONN, "Socket is not connected."},
    {ESHUTDOWN, "Cannot send or receive after socket is closed."},
    {ETOOMANYREFS, "Too many references, cannot splice."},
    {ETIMEDOUT, "Connection timed out."},
    {ECONNREFUSED, "Connection refused."},
    {ELOOP, "Too many levels of symbolic links."},
    {ENAMETOOLONG, "File name too long."},
    {EHOSTDOWN, "Host is down."},
    {EHOSTUNREACH, "No route to host."},
    {ENOTEMPTY, "Directory not empty"},
}};

}  // namespace

std::string_view SocketErrorDescription(int errorNumber) {
    const auto* row = std::find_if(kDescriptions.begin(), kDescriptions.end(),
                                   [errorNumber](const auto& r) { return r.first == errorNumber; });
    return row == kDescriptions.end() ? std::string_view{} : row->second;
}

std::string SocketErrorMessage(int errorNumber, std::string_view description) {
    return "Socket Error # " + std::to_string(errorNumber) + "\r\n" + std::string(description);
}

std::string SocketErrorMessage(int errorNumber) {
    return SocketErrorMessage(errorNumber, SocketErrorDescription(errorNumber));
}

void Raise(std::string_view message) {
    throw std::runtime_error(std::string(message));
}

void RaiseSocketError(int errorNumber) {
    Raise(SocketErrorMessage(errorNumber));
}

}  // namespace net
