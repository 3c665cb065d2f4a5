/*
 * Tests which network cards a search uses. Excluded names are kept as one list in settings and
 * dropped from the cards the fixture supplies. allExcluded is set only when there were cards and
 * every one was excluded. Choose records its result, which LastTried then returns.
 */
#include "core/InterfaceChoice.h"

#include <gtest/gtest.h>

#include "tests/support/FakeSettings.h"

namespace {

using Names = std::vector<std::string>;

class InterfaceChoiceTest : public testing::Test {
protected:
    // Keeps only the names of the chosen cards, so the cases compare plain strings.
    Names chosenNames() {
        Names names;
        for (const net::NetworkInterface& card : choice_.Choose().chosen) {
            names.push_back(card.name);
        }
        return names;
    }
    void available(const Names& names) {
        cards_.clear();
        for (const std::string& name : names) {
            net::NetworkInterface card;
            card.name = name;
            cards_.push_back(card);
        }
    }

    FakeSettings settings_;
    std::vector<net::NetworkInterface> cards_;
    // Cards come from a lambda over cards_, so available can change them between calls to Choose.
    core::InterfaceChoice choice_{settings_, [this] { return cards_; }};
};

TEST_F(InterfaceChoiceTest, ExcludedCardsAreLeftOutByNameUnderOneKey) {
    available({"eth0", "tun0", "wlan0"});
    choice_.SetExcluded("tun0", true);
    choice_.SetExcluded("wlan0", true);
    choice_.SetExcluded("tun0", true);  // twice: kept once, moved last
    // The stored order is the order of the most recent exclusion, wlan0 then tun0.
    EXPECT_EQ(settings_.lists,
              (std::map<std::string, Names>{{"ExcludedInterfaces", {"wlan0", "tun0"}}}));
    EXPECT_EQ(chosenNames(), Names{"eth0"});
    EXPECT_FALSE(choice_.LastTried().allExcluded);
    EXPECT_TRUE(choice_.IsExcluded("tun0"));
    EXPECT_FALSE(choice_.IsExcluded("eth0"));
}

// Removing the last excluded name erases the key instead of leaving an empty list.
TEST_F(InterfaceChoiceTest, IncludingTheLastExcludedCardRemovesTheKey) {
    choice_.SetExcluded("tun0", true);
    choice_.SetExcluded("tun0", false);
    EXPECT_TRUE(settings_.lists.empty());
}

TEST_F(InterfaceChoiceTest, AllExcludedOnlyWhenThereWereCards) {
    const struct {
        const char* name;
        Names available;
        bool allExcluded;
    } cases[] = {
        {"every card excluded", {"tun0"}, true},
        {"no card at all", {}, false},
        {"one left", {"tun0", "eth0"}, false},
    };
    // tun0 is excluded once for all cases. An empty card list gives false, not true.
    choice_.SetExcluded("tun0", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        available(c.available);
        EXPECT_EQ(choice_.Choose().allExcluded, c.allExcluded);
        EXPECT_EQ(choice_.LastTried().allExcluded, c.allExcluded);
    }
}

}  // namespace
