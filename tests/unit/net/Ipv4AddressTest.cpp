#include "net/Ipv4Address.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/AddressText.h"
#include "net/LocalAddresses.h"

namespace {

TEST(Ipv4AddressTest, ResolvesLocalhostInAnyCaseAndQuadsWithoutLookup) {
    for (const char* host : {"LOCALHOST", "localhost", "LocalHost"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(net::ResolveIPv4(host), net::kLoopbackAddress);
    }
    EXPECT_EQ(net::ResolveIPv4("255.255.255.255"), 0xFFFFFFFF);
    EXPECT_EQ(net::ResolveIPv4("10.20.30.40"), 0x0A141E28);
}

// "127.1" is no strict quad, so it takes the lookup path, where the resolver reads the
// shorthand itself without asking anyone.
TEST(Ipv4AddressTest, OtherTextsGoThroughTheHostLookup) {
    EXPECT_EQ(net::ResolveIPv4("127.1"), net::kLoopbackAddress);
}

TEST(Ipv4AddressTest, LocalAddressesIncludeLoopback) {
    const auto addresses = net::LocalIPv4Addresses();
    ASSERT_TRUE(addresses.has_value());
    EXPECT_NE(std::find(addresses->begin(), addresses->end(), "127.0.0.1"), addresses->end());
    for (const auto& address : *addresses) {
        EXPECT_TRUE(base::ParseIPAddress(address).has_value()) << address;
    }
}

}  // namespace
