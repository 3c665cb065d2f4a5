/*
 * Tests the status bar texts. Counts take singular or plural, and a shown-of-total form is used
 * when a filter is on. The no-answer message is built from the cards tried.
 */
#include "core/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

using core::status_texts::CountText;
using core::status_texts::NoAnswerText;

TEST(StatusTextsTest, CountSaysHowManyAndHowManyAFilterShows) {
    EXPECT_EQ(CountText(0, 0, false), "0 appliances");
    EXPECT_EQ(CountText(1, 1, false), "1 appliance");
    EXPECT_EQ(CountText(50000, 50000, false), "50000 appliances");
    EXPECT_EQ(CountText(1, 1, true), "1 of 1 shown");
    EXPECT_EQ(CountText(0, 12, true), "0 of 12 shown");
}

TEST(StatusTextsTest, NoAnswerNamesTheCardsTriedOrWhyNoneWas) {
    const auto card = [](const char* name) {
        net::NetworkInterface interface;
        interface.name = name;
        return interface;
    };
    // The cards tried are listed comma-separated. When none were tried, allExcluded picks between
    // the two reasons.
    EXPECT_EQ(NoAnswerText({.chosen = {card("eth0"), card("wlan0")}}),
              "No appliance answered on eth0, wlan0");
    EXPECT_EQ(NoAnswerText({.chosen = {card("eth0")}}), "No appliance answered on eth0");
    EXPECT_EQ(NoAnswerText({.chosen = {}, .allExcluded = true}),
              "No appliance answered: every network interface is excluded");
    // An empty result with allExcluded false means no card could broadcast.
    EXPECT_EQ(NoAnswerText({}), "No network interface can broadcast");
}

}  // namespace
