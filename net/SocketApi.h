#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The operating system's socket calls, and nothing else. Everything above speaks only to this
// layer, so another platform is one more implementation file. Addresses and ports are in host
// byte order; a failing call leaves its error number for LastError().
namespace net::sock {

// Wide enough for every platform's socket handle; -1 is every platform's invalid one.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

enum class Option { Broadcast, ReceiveBuffer };

// The platform's numbers for the conditions that get their own messages.
extern const int kAddressInUse;
extern const int kMessageTooLong;
extern const int kHostNotFound;

int LastError();

// An IPv4 datagram socket with the default protocol; kNoHandle on failure.
Handle OpenUdp();
bool SetOption(Handle socket, Option option, int value);
std::optional<int> GetOption(Handle socket, Option option);
bool Bind(Handle socket, Endpoint local);
std::optional<Endpoint> LocalEndpoint(Handle socket);
// Never blocks. The result is the datagram's full length, larger than the buffer when it did
// not fit; no value when nothing could be received.
std::optional<std::size_t> ReceiveFrom(Handle socket, std::span<char> buffer, Endpoint& from);
struct Received {
    std::size_t length = 0;  // larger than the slot when the datagram did not fit
    Endpoint from;
    // The card it arrived on; 0 when the system did not tell.
    unsigned interfaceIndex = 0;
};
// The most datagrams one ReceiveRun reads.
inline constexpr std::size_t kMaxRun = 64;
// Never blocks on a socket WaitReadable has waited on (on Windows that wait is what makes the
// socket non-blocking). Reads the datagrams already queued, in arrival order, the i-th into the
// i-th slot of slotBytes in slots, at most min(kMaxRun, received.size(), slots.size() / slotBytes)
// of them. Returns how many were read: 0 when none was queued or the receive failed.
std::size_t ReceiveRun(Handle socket, std::span<char> slots, std::size_t slotBytes,
                       std::span<Received> received);
std::optional<std::size_t> SendTo(Handle socket, std::string_view bytes, Endpoint to);
// Out of the interface with that index whatever the routing table says (0: as SendTo). Where the
// platform cannot choose, as SendTo.
std::optional<std::size_t> SendToVia(Handle socket, std::string_view bytes, Endpoint to,
                                     unsigned interfaceIndex);
// Asks for each datagram's arrival interface in ReceiveRun; false where the platform cannot tell.
bool RequestArrivalInterface(Handle socket);
void ShutdownSend(Handle socket);
void Close(Handle socket);

// A handle that one thread raises to end another thread's WaitReadable (a descriptor or an
// event, as the platform waits best).
Handle OpenWakeup();
void RaiseWakeup(Handle wakeup);
void CloseWakeup(Handle wakeup);

enum class Readiness { Socket, Wakeup, Failed };
// Blocks until the socket is readable or the wakeup is raised; the wakeup wins a tie.
Readiness WaitReadable(Handle socket, Handle wakeup);

struct LookupResult {
    std::optional<std::uint32_t> address;
    int errorNumber = 0;
    bool hostNotFound = false;
};
// The first IPv4 address of a host name.
LookupResult LookupIPv4(const std::string& name);

// This host's IPv4 interface addresses; no value when they cannot be listed.
std::optional<std::vector<std::uint32_t>> InterfaceIPv4Addresses();

struct InterfaceEntry {
    unsigned index = 0;
    std::string name;
    std::uint32_t address = 0;  // the first IPv4 address listed for it
};
// The IPv4 interfaces that are up, are not loopback and can broadcast, in the system's order;
// none where they cannot be listed.
std::vector<InterfaceEntry> BroadcastInterfaces();
// The interface with that index, with its first IPv4 address (0 for none); no value when there is
// no such interface or the platform cannot tell.
std::optional<InterfaceEntry> InterfaceByIndex(unsigned index);

}  // namespace net::sock
