#include "net/DatagramRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace {

using net::DatagramRing;
namespace sock = net::sock;

sock::Received From(std::uint16_t port) {
    return {0, {0x7F000001, port}};
}

struct Kept {
    std::string bytes;
    std::uint16_t port = 0;
};

void ExpectFront(const DatagramRing& ring, const Kept& expected) {
    const DatagramRing::Entry front = ring.Front();
    EXPECT_EQ(front.bytes, expected.bytes);
    EXPECT_EQ(front.datagram.length, expected.bytes.size());
    EXPECT_EQ(front.datagram.from.address, 0x7F000001u);
    EXPECT_EQ(front.datagram.from.port, expected.port);
}

// Records of this many bytes fill the ring exactly, with no padding between them.
constexpr std::size_t kData = 2 * alignof(sock::Received);
constexpr std::size_t kRecord = sizeof(sock::Received) + kData;

TEST(DatagramRingTest, AFullRingTakesNothingUntilTheOldestLeavesAndThenWrapsAround) {
    DatagramRing ring(3 * kRecord);
    const std::string a(kData, 'a'), b(kData, 'b'), c(kData, 'c'), d(kData, 'd');
    ASSERT_TRUE(ring.Push(a, From(1)));
    ASSERT_TRUE(ring.Push(b, From(2)));
    ASSERT_TRUE(ring.Push(c, From(3)));
    EXPECT_FALSE(ring.Push("", From(4)));

    ring.Pop();
    EXPECT_FALSE(ring.Push(d + "e", From(4))) << "larger than the room the oldest left";
    ASSERT_TRUE(ring.Push(d, From(4)));
    for (const Kept& expected : {Kept{b, 2}, Kept{c, 3}, Kept{d, 4}}) {
        ExpectFront(ring, expected);
        ring.Pop();
    }
    EXPECT_TRUE(ring.Empty());
}

// Random sizes, 0-byte datagrams among them, pushed and popped at random against a plain queue:
// every datagram kept comes back whole and in order, through many wrap-arounds, and an empty
// ring takes anything that fits the block.
TEST(DatagramRingTest, KeepsEveryDatagramWholeAndInOrderThroughWrapArounds) {
    constexpr std::size_t kCapacity = 1024;
    DatagramRing ring(kCapacity);
    std::deque<Kept> expected;
    std::mt19937 random(11);
    int refused = 0;
    for (int step = 0; step < 20000; ++step) {
        if (random() % 2 == 0) {
            const auto port = static_cast<std::uint16_t>(step);
            std::string bytes(random() % 300, static_cast<char>('A' + step % 26));
            const bool empty = ring.Empty();
            if (ring.Push(bytes, From(port))) {
                expected.push_back({std::move(bytes), port});
            } else {
                ASSERT_FALSE(empty);
                ++refused;
            }
        } else if (!expected.empty()) {
            ASSERT_FALSE(ring.Empty());
            ExpectFront(ring, expected.front());
            ring.Pop();
            expected.pop_front();
        }
        ASSERT_EQ(ring.Empty(), expected.empty());
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
