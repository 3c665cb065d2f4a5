/*
 * Checks the text PortHeldMessage builds for a known holder, an unknown one and a holder name with
 * unprintable bytes. On Linux it also checks that FindUdpPortHolder reports this process for IPv4
 * and IPv6 sockets. It checks a forked child found under the name it gave itself, and a free port
 * in a private network namespace that is found only once bound. BoundSocket supplies a
 * system-chosen port on a given address and closes its socket when destroyed.
 */
#include "net/PortHolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifdef __linux__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "ProcessSupport.h"
#include "net/UdpSender.h"
#endif

namespace {

struct MessageCase {
    std::optional<net::PortHolder> holder;
    std::string expected;
};

class PortHeldMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(PortHeldMessageTest, NamesTheHolderPrintably) {
    EXPECT_EQ(net::PortHeldMessage(27374, GetParam().holder), GetParam().expected);
}

// Bytes that need escaping are written as \xNN with lower-case hex: ESC becomes \x1b, newline
// \x0a, backslash \x5c, and 0xE9 becomes \xe9; printable ASCII such as "[2J" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Holders, PortHeldMessageTest,
    testing::Values(
        MessageCase{net::PortHolder{812, "avahi-daemon"},
                    "Port 27374 is held by avahi-daemon (pid 812): replies cannot be received"},
        MessageCase{std::nullopt,
                    "Port 27374 is held by another program: replies cannot be received"},
        // Control bytes, the backslash and bytes beyond ASCII cannot reach a terminal or a label.
        MessageCase{net::PortHolder{7, "a\x1b[2J\n\\\xe9\x9b"},
                    "Port 27374 is held by a\\x1b[2J\\x0a\\x5c\\xe9\\x9b (pid 7): replies cannot "
                    "be received"}));

#ifdef __linux__

// A socket bound to `address`, port 0 (the system picks one); port 0 when that failed.
class BoundSocket {
public:
    BoundSocket(int family, const char* address) : handle_(socket(family, SOCK_DGRAM, 0)) {
        // The storage is zeroed, so the port is 0 and the system chooses one at bind time.
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
            v6.sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &v6.sin6_addr);
            length = sizeof v6;
        } else {
            auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
            v4.sin_family = AF_INET;
            inet_pton(AF_INET, address, &v4.sin_addr);
            length = sizeof v4;
        }
        auto* any = reinterpret_cast<sockaddr*>(&storage);
        // port_ stays 0 unless socket, bind and getsockname all succeed; getsockname reads back
        // the port that was chosen.
        if (handle_ >= 0 && bind(handle_, any, length) == 0 &&
            getsockname(handle_, any, &length) == 0) {
            port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(storage).sin_port);
        }
    }
    ~BoundSocket() { close(handle_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int handle_;
    std::uint16_t port_ = 0;
};

// /proc/self/comm holds the kernel's short name for this process, the name the lookup is expected
// to report.
std::string OwnComm() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

class PortHolderLookupTest : public testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(PortHolderLookupTest, FindsThisProcess) {
    const BoundSocket bound(GetParam().first, GetParam().second);
    ASSERT_NE(bound.port(), 0) << GetParam().second;
    const auto holder = net::FindUdpPortHolder(bound.port());
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, getpid());
    EXPECT_EQ(holder->name, OwnComm());
}

INSTANTIATE_TEST_SUITE_P(Families, PortHolderLookupTest,
                         testing::Values(std::pair{AF_INET, "127.0.0.1"},
                                         std::pair{AF_INET6, "::1"}));

// Another process, with a hostile name, holds the port.
TEST(PortHolderLookup, FindsAnotherProcessByItsOwnName) {
    // The child writes its port to the pipe only after binding, so the parent's read blocks until
    // the port is held.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // PR_SET_NAME sets the comm name, here one carrying terminal escape bytes.
        prctl(PR_SET_NAME, "x\x1b[31mholder");
        const BoundSocket bound(AF_INET, "127.0.0.1");
        const std::uint16_t port = bound.port();
        (void)!write(ready[1], &port, sizeof port);
        // pause keeps the child, and so its bound socket, alive until the parent sends SIGKILL.
        pause();
        _exit(0);
    }
    // The parent closes its write end so that the read sees end-of-file, not a hang, if the child
    // dies before writing.
    close(ready[1]);
    std::uint16_t port = 0;
    const bool told = read(ready[0], &port, sizeof port) == sizeof port;
    close(ready[0]);
    // The lookup runs before the kill, while the child still holds the port. The assertions come
    // only after waitpid, so a failure never leaves the child running.
    const auto holder = net::FindUdpPortHolder(port);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_TRUE(told && port != 0);
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, child);
    EXPECT_EQ(holder->name, "x\x1b[31mholder");
}

// In a network namespace of its own the appliance port is surely free until we take it.
TEST(PortHolderLookup, FindsNoHolderOfAFreePort) {
    // The body reports three flags as "1" or "0" each: free at first, bind succeeded, and found as
    // this process.
    const auto text = RunInPrivateNetwork([] {
        const bool freeAtFirst = !net::FindUdpPortHolder(net::kAppliancePort).has_value();
        const int taken = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(net::kAppliancePort);
        const bool bound = bind(taken, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
        const auto holder = net::FindUdpPortHolder(net::kAppliancePort);
        return std::to_string(freeAtFirst) + std::to_string(bound) +
               std::to_string(holder && holder->pid == getpid());
    });
    // No value means the child could not create a network namespace.
    if (!text) {
        GTEST_SKIP() << "no network namespace can be created here";
    }
    EXPECT_EQ(*text, "111") << "free at first, bound, then found";
}

#endif

}  // namespace
