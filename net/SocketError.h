#pragma once

#include <string>
#include <string_view>

namespace net {

inline constexpr std::string_view kCannotAllocateSocket = "Cannot allocate socket.";
inline constexpr std::string_view kAddressInUse =
    "Could not bind socket. Address and port are already in use.";
inline constexpr std::string_view kPackageTooBig = "Package Size Too Big.";
inline constexpr std::string_view kNotAllBytesSent = "Not all bytes sent.";
inline constexpr std::string_view kHostNotFound = "Host not found.";

// The description of a platform error number; empty for a number the table lacks.
std::string_view SocketErrorDescription(int errorNumber);

// "Socket Error # <number>\r\n<description>".
std::string SocketErrorMessage(int errorNumber, std::string_view description);
std::string SocketErrorMessage(int errorNumber);

// Both raise std::runtime_error carrying the message.
[[noreturn]] void Raise(std::string_view message);
[[noreturn]] void RaiseSocketError(int errorNumber);

}  // namespace net
