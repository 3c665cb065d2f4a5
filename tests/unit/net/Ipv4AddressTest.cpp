#include "net/Ipv4Address.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "net/LocalAddresses.h"

namespace {

struct QuadCase {
    std::string_view text;
    std::optional<std::uint32_t> address;
};

TEST(Ipv4AddressTest, ParsesStrictDottedQuadsOnly) {
    const QuadCase cases[] = {
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF},
        {"127.0.0.1", 0x7F000001},
        {"192.168.10.254", 0xC0A80AFE},
        {"001.02.0003.4", 0x01020304},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.99999999999", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"127.1", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(net::ParseDottedQuad(c.text), c.address);
    }
}

TEST(Ipv4AddressTest, FormatsFourDecimalNumbers) {
    EXPECT_EQ(net::FormatDottedQuad(0), "0.0.0.0");
    EXPECT_EQ(net::FormatDottedQuad(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(net::FormatDottedQuad(0x0A00FF01), "10.0.255.1");
}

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
        EXPECT_TRUE(net::ParseDottedQuad(address).has_value()) << address;
    }
}

}  // namespace
