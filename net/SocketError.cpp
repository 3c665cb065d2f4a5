/*
 * Turns a platform socket error number into a fixed English description and a "Socket Error #"
 * message, and throws such messages as std::runtime_error. Descriptions come from a constant table
 * keyed through SOCKET_ERROR_NUMBER, so the same rows hold Winsock numbers on Windows and errno
 * values elsewhere. SocketErrorMessage(int) looks up the description and joins it to the number,
 * and RaiseSocketError passes that text to Raise.
 */
#include "net/SocketError.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "net/SocketErrorNumbers.h"

namespace net {

namespace {

// The table is searched front to back, so if two names ever share a number, only the first row's
// text is returned.
constexpr std::array<std::pair<int, std::string_view>, 38> kDescriptions{{
    {SOCKET_ERROR_NUMBER(EINTR), "Interrupted system call."},
    {SOCKET_ERROR_NUMBER(EBADF), "Bad file number."},
    {SOCKET_ERROR_NUMBER(EACCES), "Access denied."},
    {SOCKET_ERROR_NUMBER(EFAULT), "Bad address."},
    {SOCKET_ERROR_NUMBER(EINVAL), "Invalid argument."},
    {SOCKET_ERROR_NUMBER(EMFILE), "Too many open files."},
    {SOCKET_ERROR_NUMBER(EWOULDBLOCK), "Operation would block. "},
    {SOCKET_ERROR_NUMBER(EINPROGRESS), "Operation now in progress."},
    {SOCKET_ERROR_NUMBER(EALREADY), "Operation already in progress."},
    {SOCKET_ERROR_NUMBER(ENOTSOCK), "Socket operation on non-socket."},
    {SOCKET_ERROR_NUMBER(EDESTADDRREQ), "Destination address required."},
    {SOCKET_ERROR_NUMBER(EMSGSIZE), "Message too long."},
    {SOCKET_ERROR_NUMBER(EPROTOTYPE), "Protocol wrong type for socket."},
    {SOCKET_ERROR_NUMBER(ENOPROTOOPT), "Bad protocol option."},
    {SOCKET_ERROR_NUMBER(EPROTONOSUPPORT), "Protocol not supported."},
    {SOCKET_ERROR_NUMBER(ESOCKTNOSUPPORT), "Socket type not supported."},
    {SOCKET_ERROR_NUMBER(EOPNOTSUPP), "Operation not supported on socket."},
    {SOCKET_ERROR_NUMBER(EPFNOSUPPORT), "Protocol family not supported."},
    {SOCKET_ERROR_NUMBER(EAFNOSUPPORT), "Address family not supported by protocol family."},
    {SOCKET_ERROR_NUMBER(EADDRINUSE), "Address already in use."},
    {SOCKET_ERROR_NUMBER(EADDRNOTAVAIL), "Cannot assign requested address."},
    {SOCKET_ERROR_NUMBER(ENETDOWN), "Network is down."},
    {SOCKET_ERROR_NUMBER(ENETUNREACH), "Network is unreachable."},
    {SOCKET_ERROR_NUMBER(ENETRESET), "Net dropped connection or reset."},
    {SOCKET_ERROR_NUMBER(ECONNABORTED), "Software caused connection abort."},
    {SOCKET_ERROR_NUMBER(ECONNRESET), "Connection reset by peer."},
    {SOCKET_ERROR_NUMBER(ENOBUFS), "No buffer space available."},
    {SOCKET_ERROR_NUMBER(EISCONN), "Socket is already connected."},
    {SOCKET_ERROR_NUMBER(ENOTCONN), "Socket is not connected."},
    {SOCKET_ERROR_NUMBER(ESHUTDOWN), "Cannot send or receive after socket is closed."},
    {SOCKET_ERROR_NUMBER(ETOOMANYREFS), "Too many references, cannot splice."},
    {SOCKET_ERROR_NUMBER(ETIMEDOUT), "Connection timed out."},
    {SOCKET_ERROR_NUMBER(ECONNREFUSED), "Connection refused."},
    {SOCKET_ERROR_NUMBER(ELOOP), "Too many levels of symbolic links."},
    {SOCKET_ERROR_NUMBER(ENAMETOOLONG), "File name too long."},
    {SOCKET_ERROR_NUMBER(EHOSTDOWN), "Host is down."},
    {SOCKET_ERROR_NUMBER(EHOSTUNREACH), "No route to host."},
    {SOCKET_ERROR_NUMBER(ENOTEMPTY), "Directory not empty"},
}};

}  // namespace

std::string_view SocketErrorDescription(int errorNumber) {
    // A linear scan over the table's rows. The returned view points at a string literal, so it
    // stays valid for the life of the program.
    const auto* row = std::find_if(kDescriptions.begin(), kDescriptions.end(),
                                   [errorNumber](const auto& r) { return r.first == errorNumber; });
    return row == kDescriptions.end() ? std::string_view{} : row->second;
}

std::string SocketErrorMessage(int errorNumber, std::string_view description) {
    // For example, on Windows, SocketErrorMessage(WSAEADDRINUSE) gives "Socket Error #
    // 10048\r\nAddress already in use.". For a number the table lacks, the text ends right after
    // the CRLF.
    return "Socket Error # " + std::to_string(errorNumber) + "\r\n" + std::string(description);
}

std::string SocketErrorMessage(int errorNumber) {
    return SocketErrorMessage(errorNumber, SocketErrorDescription(errorNumber));
}

// The view is copied into an owned string, because the exception can outlive the caller's buffer.
void Raise(std::string_view message) {
    throw std::runtime_error(std::string(message));
}

// A number the table lacks still throws, and its message carries only the number line.
void RaiseSocketError(int errorNumber) {
    Raise(SocketErrorMessage(errorNumber));
}

}  // namespace net
