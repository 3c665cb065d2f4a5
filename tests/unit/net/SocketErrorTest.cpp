#include "net/SocketError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

namespace {

struct DescriptionRow {
    int number;
    std::string_view description;
};

// The descriptions byte for byte, trailing blank and missing full stop included.
constexpr DescriptionRow kDescriptions[] = {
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
};

TEST(SocketErrorTest, DescribesEveryListedCondition) {
    for (const auto& row : kDescriptions) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(net::SocketErrorDescription(row.number), row.description);
    }
}

TEST(SocketErrorTest, UnlistedNumbersHaveAnEmptyDescription) {
    for (const int number : {0, EPERM, ENOENT, -2, 99999}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(net::SocketErrorDescription(number), "");
    }
}

TEST(SocketErrorTest, MessageShowsThePlatformNumberThenTheDescription) {
    // Linux numbers.
    EXPECT_EQ(net::SocketErrorMessage(EWOULDBLOCK), "Socket Error # 11\r\nOperation would block. ");
    EXPECT_EQ(net::SocketErrorMessage(ENETUNREACH),
              "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_EQ(net::SocketErrorMessage(EPERM), "Socket Error # 1\r\n");
    EXPECT_EQ(net::SocketErrorMessage(1, net::kHostNotFound),
              "Socket Error # 1\r\nHost not found.");
}

TEST(SocketErrorTest, RaisesARuntimeErrorCarryingTheMessage) {
    try {
        net::RaiseSocketError(EINVAL);
        FAIL() << "nothing raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Socket Error # 22\r\nInvalid argument.");
    }
}

}  // namespace
