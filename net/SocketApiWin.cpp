// Winsock's headers must come in this order: winsock2.h before anything that includes
// windows.h, and the extensions after it.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <mswsock.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "net/SocketAddress.h"
#include "net/SocketApi.h"

namespace net::sock {

const int kAddressInUse = WSAEADDRINUSE;
const int kMessageTooLong = WSAEMSGSIZE;
const int kHostNotFound = WSAHOST_NOT_FOUND;

namespace {

// Winsock is started once, before the first socket or lookup, and stays up for the process.
void EnsureStarted() {
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

SOCKET Native(Handle handle) {
    return static_cast<SOCKET>(handle);
}

// Reads never wait; sends keep blocking, as on the other platforms.
void StopBlockingReads(Handle socket) {
    u_long nonBlocking = 1;
    ioctlsocket(Native(socket), static_cast<long>(FIONBIO), &nonBlocking);
}

// Winsock's WSARecvMsg, the one receive that tells the arrival interface; looked up once.
LPFN_WSARECVMSG ReceiveMessageFunction(SOCKET socket) {
    static const LPFN_WSARECVMSG function = [socket] {
        GUID id = WSAID_WSARECVMSG;
        LPFN_WSARECVMSG found = nullptr;
        DWORD returned = 0;
        WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &found, sizeof found,
                 &returned, nullptr, nullptr);
        return found;
    }();
    return function;
}

// The arrival interface of a received message; 0 when the system did not tell.
unsigned ArrivalInterface(WSAMSG& message) {
    for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header != nullptr;
         header = WSA_CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
            return static_cast<unsigned>(info.ipi_ifindex);
        }
    }
    return 0;
}

// One receive: the datagram's full length, larger than the buffer when it did not fit (Winsock
// reports that as WSAEMSGSIZE after discarding the rest); no value when nothing was received.
std::optional<std::size_t> ReceiveOne(Handle socket, char* buffer, std::size_t size, Endpoint& from,
                                      unsigned& interfaceIndex) {
    sockaddr_in address{};
    WSABUF data{static_cast<ULONG>(size), buffer};
    char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&address);
    message.namelen = sizeof address;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;
    message.Control = WSABUF{sizeof control, control};
    DWORD received = 0;
    const LPFN_WSARECVMSG receive = ReceiveMessageFunction(Native(socket));
    if (receive == nullptr ||
        receive(Native(socket), &message, &received, nullptr, nullptr) == SOCKET_ERROR) {
        if (receive == nullptr || WSAGetLastError() != WSAEMSGSIZE) {
            return std::nullopt;
        }
        received = static_cast<DWORD>(size + 1);
    }
    from = FromSockaddr(address);
    interfaceIndex = ArrivalInterface(message);
    return static_cast<std::size_t>(received);
}

}  // namespace

int LastError() {
    return WSAGetLastError();
}

Handle OpenUdp() {
    EnsureStarted();
    const SOCKET socket = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0,
                                     WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        return kNoHandle;
    }
    // Without this an ICMP port-unreachable for an earlier send fails the next receive.
    BOOL reportReset = FALSE;
    DWORD returned = 0;
    WSAIoctl(socket, SIO_UDP_CONNRESET, &reportReset, sizeof reportReset, nullptr, 0, &returned,
             nullptr, nullptr);
    return static_cast<Handle>(socket);
}

bool SetOption(Handle socket, Option option, int value) {
    return setsockopt(Native(socket), SOL_SOCKET, OptionName(option),
                      reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

std::optional<int> GetOption(Handle socket, Option option) {
    int value = 0;
    int length = sizeof value;
    if (getsockopt(Native(socket), SOL_SOCKET, OptionName(option), reinterpret_cast<char*>(&value),
                   &length) != 0) {
        return std::nullopt;
    }
    return value;
}

bool Bind(Handle socket, Endpoint local) {
    const sockaddr_in address = ToSockaddr(local);
    return bind(Native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

std::optional<Endpoint> LocalEndpoint(Handle socket) {
    sockaddr_in address{};
    int length = sizeof address;
    if (getsockname(Native(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    return FromSockaddr(address);
}

std::optional<std::size_t> ReceiveFrom(Handle socket, std::span<char> buffer, Endpoint& from) {
    StopBlockingReads(socket);
    unsigned interfaceIndex = 0;
    return ReceiveOne(socket, buffer.data(), buffer.size(), from, interfaceIndex);
}

// Winsock has no call that reads several datagrams, so the run is read one by one until the
// queue is empty; what the slots cannot take stays queued. WaitReadable has made the socket
// non-blocking: setting it so again for every run would cost a call per run.
std::size_t ReceiveRun(Handle socket, std::span<char> slots, std::size_t slotBytes,
                       std::span<Received> received) {
    const std::size_t count =
        std::min({kMaxRun, received.size(), slotBytes == 0 ? 0 : slots.size() / slotBytes});
    std::size_t read = 0;
    while (read < count) {
        const auto length = ReceiveOne(socket, slots.data() + read * slotBytes, slotBytes,
                                       received[read].from, received[read].interfaceIndex);
        if (!length) {
            break;
        }
        received[read++].length = *length;
    }
    return read;
}

std::optional<std::size_t> SendTo(Handle socket, std::string_view bytes, Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const int sent = sendto(Native(socket), bytes.data(), static_cast<int>(bytes.size()), 0,
                            reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent == SOCKET_ERROR) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(sent);
}

namespace {

// The card the socket's sends leave by; 0 for the routing table's choice. Winsock takes the
// index in network byte order.
bool SetSendingCard(Handle socket, unsigned interfaceIndex) {
    const DWORD index = htonl(interfaceIndex);
    return setsockopt(Native(socket), IPPROTO_IP, IP_UNICAST_IF,
                      reinterpret_cast<const char*>(&index), sizeof index) == 0;
}

}  // namespace

// The card is the socket's for one send: the next plain send is the routing table's again.
std::optional<std::size_t> SendToVia(Handle socket, std::string_view bytes, Endpoint to,
                                     unsigned interfaceIndex) {
    if (interfaceIndex == 0) {
        return SendTo(socket, bytes, to);
    }
    if (!SetSendingCard(socket, interfaceIndex)) {
        return std::nullopt;
    }
    const std::optional<std::size_t> sent = SendTo(socket, bytes, to);
    const int error = LastError();
    SetSendingCard(socket, 0);
    WSASetLastError(error);
    return sent;
}

bool RequestArrivalInterface(Handle socket) {
    const DWORD on = TRUE;
    return setsockopt(Native(socket), IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&on),
                      sizeof on) == 0;
}

void ShutdownSend(Handle socket) {
    shutdown(Native(socket), SD_SEND);
}

void Close(Handle socket) {
    closesocket(Native(socket));
}

namespace {

// The wakeup is a pair of events: one the owner raises, set from then on, and one Winsock sets
// whenever the watched socket has become readable, reset by the wait that sees it. A wait on two
// events is one call, where select on two sockets is a poll request and a wait besides.
struct Wakeup {
    HANDLE raised = nullptr;
    HANDLE readable = nullptr;
    SOCKET watched = INVALID_SOCKET;
};

Wakeup& WakeupOf(Handle wakeup) {
    return *reinterpret_cast<Wakeup*>(wakeup);
}

void CloseEvents(const Wakeup& wakeup) {
    if (wakeup.raised != nullptr) {
        CloseHandle(wakeup.raised);
    }
    if (wakeup.readable != nullptr) {
        CloseHandle(wakeup.readable);
    }
}

}  // namespace

Handle OpenWakeup() {
    auto wakeup = std::make_unique<Wakeup>();
    wakeup->raised = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wakeup->readable = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (wakeup->raised == nullptr || wakeup->readable == nullptr) {
        const auto error = static_cast<int>(GetLastError());
        CloseEvents(*wakeup);
        WSASetLastError(error);
        return kNoHandle;
    }
    return reinterpret_cast<Handle>(wakeup.release());
}

void RaiseWakeup(Handle wakeup) {
    SetEvent(WakeupOf(wakeup).raised);
}

// The socket is closed first, which ends its tie to the readable event.
void CloseWakeup(Handle wakeup) {
    const std::unique_ptr<Wakeup> owned(&WakeupOf(wakeup));
    CloseEvents(*owned);
}

// Winsock sets the readable event when a datagram arrives while none was waiting, and again
// after each receive that leaves one queued; a receive that finds none arms it for the next.
// Tying the socket to the event also makes it non-blocking, which ReceiveRun relies on.
Readiness WaitReadable(Handle socket, Handle wakeup) {
    Wakeup& events = WakeupOf(wakeup);
    if (events.watched != Native(socket)) {
        if (WSAEventSelect(Native(socket), events.readable, FD_READ) == SOCKET_ERROR) {
            return Readiness::Failed;
        }
        events.watched = Native(socket);
    }
    // The lower index wins when both are set.
    const HANDLE waited[] = {events.raised, events.readable};
    switch (WaitForMultipleObjects(2, waited, FALSE, INFINITE)) {
        case WAIT_OBJECT_0:
            return Readiness::Wakeup;
        case WAIT_OBJECT_0 + 1:
            return Readiness::Socket;
        default:
            return Readiness::Failed;
    }
}

LookupResult LookupIPv4(const std::string& name) {
    EnsureStarted();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Winsock's getaddrinfo answers with its own error numbers (WSAHOST_NOT_FOUND and kin).
    const int status = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        return LookupResult{std::nullopt, status != 0 ? status : kHostNotFound, true};
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return LookupResult{FromSockaddr(address).address, 0, false};
}

namespace {

// The system's adapters with their IPv4 addresses, as GetAdaptersAddresses lists them; no value
// when they cannot be listed. The list's size is known only after a first call; it may grow in
// between.
std::optional<std::vector<unsigned char>> Adapters() {
    EnsureStarted();
    constexpr ULONG kFlags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        status =
            GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (status != NO_ERROR) {
        return std::nullopt;
    }
    return buffer;
}

const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<unsigned char>& adapters) {
    return reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(adapters.data());
}

std::vector<std::uint32_t> IPv4AddressesOf(const IP_ADAPTER_ADDRESSES& adapter) {
    std::vector<std::uint32_t> addresses;
    for (auto* unicast = adapter.FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
        const sockaddr* address = unicast->Address.lpSockaddr;
        if (address != nullptr && address->sa_family == AF_INET) {
            sockaddr_in ipv4{};
            std::memcpy(&ipv4, address, sizeof ipv4);
            addresses.push_back(FromSockaddr(ipv4).address);
        }
    }
    return addresses;
}

// An adapter's name as the rest of the program keeps texts: Latin-1 bytes.
std::string Latin1Name(const wchar_t* name) {
    constexpr UINT kLatin1 = 28591;
    const int size = WideCharToMultiByte(kLatin1, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(kLatin1, 0, name, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminator
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> InterfaceIPv4Addresses() {
    const auto adapters = Adapters();
    if (!adapters) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> addresses;
    for (auto* adapter = FirstAdapter(*adapters); adapter != nullptr; adapter = adapter->Next) {
        const std::vector<std::uint32_t> own = IPv4AddressesOf(*adapter);
        addresses.insert(addresses.end(), own.begin(), own.end());
    }
    return addresses;
}

// Every adapter that is up, is not the loopback and has an IPv4 address: Windows broadcasts on
// each of them.
std::vector<InterfaceEntry> BroadcastInterfaces() {
    const auto adapters = Adapters();
    std::vector<InterfaceEntry> cards;
    if (!adapters) {
        return cards;
    }
    for (auto* adapter = FirstAdapter(*adapters); adapter != nullptr; adapter = adapter->Next) {
        const std::vector<std::uint32_t> addresses = IPv4AddressesOf(*adapter);
        if (adapter->OperStatus == IfOperStatusUp && adapter->IfType != IF_TYPE_SOFTWARE_LOOPBACK &&
            !addresses.empty()) {
            cards.push_back(
                {adapter->IfIndex, Latin1Name(adapter->FriendlyName), addresses.front()});
        }
    }
    return cards;
}

std::optional<InterfaceEntry> InterfaceByIndex(unsigned index) {
    const auto adapters = Adapters();
    if (index == 0 || !adapters) {
        return std::nullopt;
    }
    for (auto* adapter = FirstAdapter(*adapters); adapter != nullptr; adapter = adapter->Next) {
        if (adapter->IfIndex == index) {
            const std::vector<std::uint32_t> addresses = IPv4AddressesOf(*adapter);
            return InterfaceEntry{index, Latin1Name(adapter->FriendlyName),
                                  addresses.empty() ? 0 : addresses.front()};
        }
    }
    return std::nullopt;
}

}  // namespace net::sock
