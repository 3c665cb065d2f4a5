#include "net/UdpListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "OwnerLoop.h"
#include "ProcessSupport.h"

namespace {

// Returns the exception text, or a sentinel no real error uses, so one EXPECT_EQ covers both
// outcomes.
std::string ActivationError(net::UdpListener& listener) {
    try {
        listener.Activate();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(activated)";
}

class UdpListenerTest : public ::testing::Test {
protected:
    // callable records which posted call ran the handler, so tests can tell batched deliveries
    // apart.
    struct Delivery {
        std::string data;
        std::string peerAddress;
        std::uint16_t peerPort = 0;
        int callable = 0;
    };

    void SetUp() override { Activate(); }

    void Activate() {
        listener.Activate();
        // The listener asked for port 0, so the sender can only be built after activation, once
        // the port the system picked is known; calling this again after a reactivation rebuilds
        // the sender for the new port.
        sender = std::make_unique<net::UdpSender>("127.0.0.1", listener.binding().localPort);
    }

    void Send(std::string_view text) { sender->Send(text); }

    bool WaitForDeliveries(std::size_t count) {
        // Runs posted work until count deliveries are recorded; false when RunUntil gives up.
        return loop.RunUntil([&] { return delivered.size() >= count; });
    }

    std::vector<std::string> DeliveredData() const {
        std::vector<std::string> data;
        for (const auto& delivery : delivered) {
            data.push_back(delivery.data);
        }
        return data;
    }

    net::DeliveryHandler Recorder() {
        // The record is pushed before alsoOnDelivery runs, so a hook that throws still leaves its
        // delivery counted.
        return [this](std::string_view data, const net::Binding& binding, const net::Arrival&) {
            delivered.push_back(
                {std::string(data), binding.peerAddress, binding.peerPort, loop.CurrentCallable()});
            alsoOnDelivery(data);
        };
    }

    OwnerLoop loop;
    std::vector<Delivery> delivered;
    std::function<void(std::string_view)> alsoOnDelivery = [](std::string_view) {};
    // Declared after loop, delivered and alsoOnDelivery because it is built from them; members are
    // destroyed in reverse order, so the listener goes before the loop and the records it feeds.
    net::UdpListener listener{loop.Poster(), Recorder(), "127.0.0.1", 0};
    std::unique_ptr<net::UdpSender> sender;
};

TEST_F(UdpListenerTest, DeliversTheBytesAndTheirSource) {
    EXPECT_TRUE(listener.Active());
    EXPECT_TRUE(listener.binding().open);
    EXPECT_GE(listener.binding().handle, 0);
    EXPECT_EQ(listener.binding().localAddress, "127.0.0.1");
    EXPECT_NE(listener.binding().localPort, 0);

    // The explicit length 17 keeps the embedded zero bytes and the literal's closing zero, which a
    // plain char pointer constructor would cut at the very first byte.
    const std::string bytes("\0\x01\xff\r\nname=value\0", 17);
    Send(bytes);
    ASSERT_TRUE(WaitForDeliveries(1));
    EXPECT_EQ(delivered[0].data, bytes);
    EXPECT_EQ(delivered[0].peerAddress, "127.0.0.1");
    EXPECT_EQ(delivered[0].peerPort, sender->LocalPort());
    // The listener's own binding is also updated with the peer of the latest datagram.
    EXPECT_EQ(listener.binding().peerAddress, "127.0.0.1");
    EXPECT_EQ(listener.binding().peerPort, sender->LocalPort());
}

struct SizeCase {
    const char* name;
    std::size_t size;
    bool delivered;
};

// Lets gtest print each parameter by its name instead of dumping its fields.
void PrintTo(const SizeCase& sizeCase, std::ostream* out) {
    *out << sizeCase.name;
}

class DatagramSizeTest : public UdpListenerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DatagramSizeTest, OnlyWhatFitsTheBufferIsDeliveredAndTheNextOneStillIs) {
    std::string payload(GetParam().size, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // Values wrap modulo 256 (i = 37 gives 259, stored as 3), so a truncated or shifted copy
        // would not compare equal.
        payload[i] = static_cast<char>(i * 7);
    }
    Send(payload);
    // Sent last as a marker, so the wait can end even when the payload itself is dropped.
    Send("next");
    ASSERT_TRUE(
        loop.RunUntil([&] { return !delivered.empty() && delivered.back().data == "next"; }));
    // A payload of up to 8192 bytes arrives before the marker; a larger one is dropped and only
    // the marker arrives.
    const auto expected = GetParam().delivered ? std::vector<std::string>{payload, "next"}
                                               : std::vector<std::string>{"next"};
    EXPECT_EQ(DeliveredData(), expected);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DatagramSizeTest,
                         ::testing::Values(SizeCase{"Empty", 0, true},
                                           SizeCase{"Exactly8192", 8192, true},
                                           SizeCase{"Over8192", 8193, false},
                                           SizeCase{"LargestDatagram", 65507, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UdpListenerTest, HandlerErrorEndsOnlyItsOwnDelivery) {
    // The throw happens after Recorder has already stored the datagram.
    alsoOnDelivery = [](std::string_view data) {
        if (data == "fail") {
            throw std::runtime_error("handler failed");
        }
    };
    Send("fail");
    Send("after");
    ASSERT_TRUE(WaitForDeliveries(2));
    EXPECT_EQ(DeliveredData(), (std::vector<std::string>{"fail", "after"}));
    // The exception must not switch the listener off.
    EXPECT_TRUE(listener.Active());
}

// Everything is queued before the owner loop runs, so the listener takes it in runs: each
// datagram is still handled alone, the oversized ones dropped, an error ending only its own.
TEST_F(UdpListenerTest, AQueuedRunIsHandledDatagramByDatagram) {
    alsoOnDelivery = [](std::string_view data) {
        if (data == "fail") {
            throw std::runtime_error("handler failed");
        }
    };
    // 8192 bytes is the largest size accepted here, so it is delivered while the 8193 and 65507
    // byte datagrams are dropped.
    const std::string largest(8192, 'L');
    const std::vector<std::string> sent = {"a",     std::string(8193, 'X'),  "", "fail",
                                           largest, std::string(65507, 'X'), "z"};
    for (const auto& text : sent) {
        Send(text);
    }
    ASSERT_TRUE(loop.RunUntil([&] { return !delivered.empty() && delivered.back().data == "z"; }));
    EXPECT_EQ(DeliveredData(), (std::vector<std::string>{"a", "", "fail", largest, "z"}));
}

// The password prompt runs a nested event loop inside the handler: what comes meanwhile, and
// what was queued behind the open delivery, waits and follows in order once it returns.
TEST_F(UdpListenerTest, DatagramsWaitWhileAHandlerRunsANestedLoop) {
    std::size_t deliveredDuringPrompt = 0;
    alsoOnDelivery = [&](std::string_view data) {
        if (data != "prompt") {
            return;
        }
        // Sent from inside the handler and given time to reach the socket before the nested run.
        Send("later 1");
        Send("later 2");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.RunQueued();
        // Still 1 means the nested RunQueued delivered nothing new while the prompt was open.
        deliveredDuringPrompt = delivered.size();
    };
    Send("prompt");
    Send("queued");
    ASSERT_TRUE(WaitForDeliveries(4));
    EXPECT_EQ(deliveredDuringPrompt, 1u);
    EXPECT_EQ(DeliveredData(),
              (std::vector<std::string>{"prompt", "queued", "later 1", "later 2"}));
}

TEST_F(UdpListenerTest, ActivateAndDeactivateDoNothingTheSecondTime) {
    const net::Binding first = listener.binding();
    listener.Activate();
    // A second Activate keeps the same socket and port instead of binding again.
    EXPECT_EQ(listener.binding().handle, first.handle);
    EXPECT_EQ(listener.binding().localPort, first.localPort);

    listener.Deactivate();
    listener.Deactivate();
    EXPECT_FALSE(listener.Active());
    EXPECT_FALSE(listener.binding().open);

    // The fixture's Activate, so the sender is rebuilt for whatever port the new binding received.
    Activate();
    Send("again");
    ASSERT_TRUE(WaitForDeliveries(1));
    EXPECT_EQ(delivered[0].data, "again");
}

TEST_F(UdpListenerTest, IdleListenerStops) {
    // Many quick cycles with nothing arriving; each Deactivate has to return promptly for the loop
    // to finish at all.
    for (int round = 0; round < 100; ++round) {
        listener.Deactivate();
        listener.Activate();
    }
    EXPECT_TRUE(listener.Active());
}

// The classic deadlock: the receive thread waits for the owner thread, which waits for it.
TEST_F(UdpListenerTest, DeactivationRunsTheDeliveryAlreadyHandedOverAndNothingElse) {
    // Repeated so the race between the receive thread and Deactivate is met under varied timing.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        delivered.clear();
        Send("handed over");
        Send("still queued");
        // Waits until the first delivery has been posted to the owner loop but has not yet run.
        ASSERT_TRUE(loop.WaitForPosted());
        listener.Deactivate();
        // Deactivate itself runs the delivery already posted; the second datagram is delivered
        // neither now nor by the RunQueued that follows.
        EXPECT_EQ(DeliveredData(), std::vector<std::string>{"handed over"});
        loop.RunQueued();
        EXPECT_EQ(delivered.size(), 1u);
        Activate();
    }
}

TEST_F(UdpListenerTest, LateCallsOutliveTheListenerHarmlessly) {
    auto shortLived = std::make_unique<net::UdpListener>(loop.Poster(), Recorder(), "127.0.0.1", 0);
    shortLived->Activate();
    net::UdpSender("127.0.0.1", shortLived->binding().localPort).Send("last");
    ASSERT_TRUE(loop.WaitForPosted());
    // The listener is destroyed while its posted delivery still waits in the loop; running the
    // loop afterwards must still record "last".
    shortLived.reset();
    loop.RunQueued();
    EXPECT_EQ(DeliveredData(), std::vector<std::string>{"last"});
}

TEST_F(UdpListenerTest, BurstArrivesCompleteInOrderAndIsServicedInBatches) {
    // Everything is sent before the owner loop runs, so the whole burst waits in the socket.
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) {
        Send(std::to_string(i));
    }
    ASSERT_TRUE(WaitForDeliveries(kCount));
    // Counts deliveries per posted call; one call that handled more than one datagram shows the
    // burst was taken in batches.
    std::map<int, int> perCallable;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(delivered[static_cast<std::size_t>(i)].data, std::to_string(i));
        ++perCallable[delivered[static_cast<std::size_t>(i)].callable];
    }
    const auto largest = std::max_element(perCallable.begin(), perCallable.end(),
                                          [](auto a, auto b) { return a.second < b.second; });
    EXPECT_GT(largest->second, 1);
    RecordProperty("posted_calls_that_delivered", static_cast<int>(perCallable.size()));
}

TEST_F(UdpListenerTest, AsksForALargeReceiveBuffer) {
    std::ifstream limitFile("/proc/sys/net/core/rmem_max");
    int systemLimit = 0;
    // Without this file there is no system limit to compare against, so the test is skipped.
    if (!(limitFile >> systemLimit)) {
        GTEST_SKIP() << "system limit unknown";
    }
    // The system caps the buffer at its limit, so the expected floor is 4 MiB or that limit,
    // whichever is smaller.
    EXPECT_GE(listener.ReceiveBufferSize(), std::min(4 * 1024 * 1024, systemLimit));
    RecordProperty("effective_receive_buffer", listener.ReceiveBufferSize());
}

TEST_F(UdpListenerTest, TakenPortRefusesTheListenerAndLeavesNothingOpen) {
    // The first listener holds the port; neither asks for address reuse.
    for (const char* address : {"127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(address);
        net::UdpListener second(
            loop.Poster(), [](std::string_view, const net::Binding&, const net::Arrival&) {},
            address, listener.binding().localPort);
        // Counted before the failing Activate, so a socket left open by the failure would show up
        // as one extra descriptor.
        const int descriptors = OpenDescriptorCount();
        EXPECT_EQ(ActivationError(second),
                  "Could not bind socket. Address and port are already in use.");
        EXPECT_FALSE(second.Active());
        EXPECT_FALSE(second.binding().open);
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

#ifndef _WIN32
TEST_F(UdpListenerTest, NoDescriptorMeansNoSocket) {
    // Closes the fixture's own socket first, so Activate really has to open a new descriptor.
    listener.Deactivate();
    std::string message;
    {
        // Scoped so the descriptor limit is restored before the assertions run.
        const NoFreeDescriptors exhausted;
        message = ActivationError(listener);
    }
    EXPECT_EQ(message, "Cannot allocate socket.");
    EXPECT_FALSE(listener.Active());
}
#endif

}  // namespace
