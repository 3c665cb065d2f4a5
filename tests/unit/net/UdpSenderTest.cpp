/*
 * Checks UdpSender against a LoopbackReceiver: datagrams must arrive byte for byte from the port
 * the sender reports, host names must resolve, and failures must surface as runtime_error texts
 * while the sender stays usable for later sends.
 */
#include "net/UdpSender.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "LoopbackReceiver.h"
#include "ProcessSupport.h"
#include "net/SocketErrorNumbers.h"

namespace {

// Returns the error text, or a sentinel when Send did not throw.
std::string SendError(net::UdpSender& sender, std::string_view text) {
    try {
        sender.Send(text);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(sent)";
}

// All 256 byte values in descending order, so zero and high bytes sit inside the datagram.
std::string AllByteValues() {
    std::string bytes;
    for (int value = 255; value >= 0; --value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

class UdpSenderTest : public ::testing::Test {
protected:
    void ExpectArrives(net::UdpSender& from, const std::string& bytes) {
        const auto datagram = receiver.Receive();
        ASSERT_TRUE(datagram.has_value());
        EXPECT_EQ(datagram->bytes, bytes);
        // The source port seen by the receiver must be the one the sender reports.
        EXPECT_EQ(datagram->sourcePort, from.LocalPort());
    }

    LoopbackReceiver receiver;
    net::UdpSender sender{"127.0.0.1", receiver.Port()};
};

TEST_F(UdpSenderTest, SendsTheTextAsOneDatagramByteForByte) {
    // There is no local port before the first send; it is non-zero once something has gone out.
    EXPECT_EQ(sender.LocalPort(), 0);
    // 9000 bytes is above the listener's 8192, showing the sender itself sets no such limit.
    for (const std::string& text : {AllByteValues(), std::string(), std::string(9000, 'x')}) {
        SCOPED_TRACE(text.size());
        sender.Send(text);
        ExpectArrives(sender, text);
    }
    EXPECT_NE(sender.LocalPort(), 0);
}

TEST_F(UdpSenderTest, ResolvesItsTargetHost) {
    // Case variants of the name and the short dotted form 127.1 must all reach the loopback
    // receiver.
    for (const char* host : {"LOCALHOST", "localhost", "LocalHost", "127.1"}) {
        SCOPED_TRACE(host);
        net::UdpSender named(host, receiver.Port());
        named.Send(host);
        ExpectArrives(named, host);
    }
}

TEST_F(UdpSenderTest, OversizeDatagramIsRefusedAndTheSenderGoesOn) {
    // 70000 bytes cannot fit in one UDP datagram; the refusal has its own text rather than an
    // error number.
    EXPECT_EQ(SendError(sender, std::string(70000, 'x')), "Package Size Too Big.");
    sender.Send("next");
    ExpectArrives(sender, "next");
}

TEST_F(UdpSenderTest, OtherSendFailuresCarryTheErrorNumber) {
    // The system refuses port 0 as a destination before anything leaves.
    net::UdpSender toNoPort("127.0.0.1", 0);
    const std::string expected =
        "Socket Error # " + std::to_string(SOCKET_ERROR_NUMBER(EINVAL)) + "\r\nInvalid argument.";
    EXPECT_EQ(SendError(toNoPort, "x"), expected);
    // Repeated to show that a failed send leaves the sender reporting the same error again.
    EXPECT_EQ(SendError(toNoPort, "x"), expected);
}

#ifndef _WIN32
TEST(UdpSenderLookupTest, UnknownHostIsReported) {
    // Inside its own namespace, a lookup that reaches out for a name server cannot get far.
    const auto message = RunInPrivateNetwork([] {
        net::UdpSender sender("no-such-host.invalid", 9);
        return SendError(sender, "x");
    });
    // No value means no namespace could be created, so the test is skipped rather than failed.
    if (!message) {
        GTEST_SKIP() << "no private network namespace available";
    }
    EXPECT_EQ(*message, "Socket Error # 1\r\nHost not found.");
}

TEST(UdpSenderResourceTest, NoDescriptorMeansNoSocket) {
    std::string message;
    {
        const NoFreeDescriptors exhausted;
        try {
            // Construction alone already needs a descriptor, so the constructor is what throws
            // here.
            net::UdpSender sender("127.0.0.1", 9);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
    }
    EXPECT_EQ(message, "Cannot allocate socket.");
}
#endif

}  // namespace
