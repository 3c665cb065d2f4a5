/*
 * Checks the socket error texts. A table ties each condition, under the number SOCKET_ERROR_NUMBER
 * gives it on this platform, to its exact description, and SocketErrorDescription is run over that
 * table and over numbers it does not list. Further tests check how SocketErrorMessage joins number
 * and description, and that RaiseSocketError throws that same text. Expected strings are literal,
 * so any change to wording, spacing or the \r\n break fails here.
 */
#include "net/SocketError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "net/SocketErrorNumbers.h"

namespace {

// One expected pair; string_view lets the whole table stay constexpr.
struct DescriptionRow {
    int number;
    std::string_view description;
};

// The descriptions byte for byte, trailing blank and missing full stop included, under the
// platform's own numbers.
constexpr DescriptionRow kDescriptions[] = {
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
};

TEST(SocketErrorTest, DescribesEveryListedCondition) {
    for (const auto& row : kDescriptions) {
        // Puts the number into each failure report, since the loop would otherwise hide which row
        // broke.
        SCOPED_TRACE(row.number);
        EXPECT_EQ(net::SocketErrorDescription(row.number), row.description);
    }
}

TEST(SocketErrorTest, UnlistedNumbersHaveAnEmptyDescription) {
    // Zero, a negative value, a number past any table entry and raw errno values the table never
    // names must all give the empty text.
    for (const int number : {0, EPERM, ENOENT, -2, 99999}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(net::SocketErrorDescription(number), "");
    }
}

// The numbers the user sees are the platform's own.
#ifdef _WIN32
constexpr int kWouldBlock = 10035;
constexpr int kNetworkUnreachable = 10051;
constexpr int kInvalidArgument = 10022;
#else
constexpr int kWouldBlock = 11;
constexpr int kNetworkUnreachable = 101;
constexpr int kInvalidArgument = 22;
#endif

TEST(SocketErrorTest, MessageShowsThePlatformNumberThenTheDescription) {
    // Ties the literal numbers to SOCKET_ERROR_NUMBER first, so the message checks below test the
    // format and not the mapping.
    EXPECT_EQ(SOCKET_ERROR_NUMBER(EWOULDBLOCK), kWouldBlock);
    EXPECT_EQ(SOCKET_ERROR_NUMBER(ENETUNREACH), kNetworkUnreachable);
    // Format: "Socket Error # ", the number in decimal, "\r\n", then the description, with its
    // trailing blank kept.
    EXPECT_EQ(net::SocketErrorMessage(kWouldBlock),
              "Socket Error # " + std::to_string(kWouldBlock) + "\r\nOperation would block. ");
    EXPECT_EQ(
        net::SocketErrorMessage(kNetworkUnreachable),
        "Socket Error # " + std::to_string(kNetworkUnreachable) + "\r\nNetwork is unreachable.");
    // An unlisted number still gets the header and the line break, followed by nothing.
    EXPECT_EQ(net::SocketErrorMessage(EPERM), "Socket Error # 1\r\n");
    // A description given as second argument replaces the looked-up one, so number 1 can carry the
    // host lookup text.
    EXPECT_EQ(net::SocketErrorMessage(1, net::kHostNotFound),
              "Socket Error # 1\r\nHost not found.");
}

TEST(SocketErrorTest, RaisesARuntimeErrorCarryingTheMessage) {
    try {
        // Reaching the next line means nothing was thrown.
        net::RaiseSocketError(kInvalidArgument);
        FAIL() << "nothing raised";
    } catch (const std::runtime_error& error) {
        // what() carries the full message, header included, not only the description.
        EXPECT_EQ(error.what(),
                  "Socket Error # " + std::to_string(kInvalidArgument) + "\r\nInvalid argument.");
    }
}

}  // namespace
