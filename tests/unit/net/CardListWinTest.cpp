#include <gtest/gtest.h>

#include <algorithm>

#include "net/LocalAddresses.h"
#include "net/NetworkInterfaces.h"

namespace {

// The system lists the loopback with its address, and it is never a card to broadcast on; every
// card listed has an index and one of the system's addresses. (The lab's Windows test sees its
// card listed.)
TEST(CardListWinTest, TheLoopbackIsNoCardAndEveryCardHasAnIndexAndAnAddressOfTheSystem) {
    const auto addresses = net::LocalIPv4Addresses();
    ASSERT_TRUE(addresses.has_value());
    ASSERT_NE(std::find(addresses->begin(), addresses->end(), "127.0.0.1"), addresses->end());
    for (const net::NetworkInterface& card : net::BroadcastInterfaces()) {
        EXPECT_NE(card.address.substr(0, 4), "127.") << net::DisplayText(card);
        EXPECT_NE(card.index, 0u) << net::DisplayText(card);
        EXPECT_NE(std::find(addresses->begin(), addresses->end(), card.address), addresses->end())
            << net::DisplayText(card);
    }
}

}  // namespace
