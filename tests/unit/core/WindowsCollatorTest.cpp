#include "core/WindowsCollator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Ordered {
    std::string_view before;
    std::string_view after;
};

// Pairs whose byte order is the other way round or says nothing of the accent.
constexpr Ordered kOrdered[] = {
    {"a", "B"},                // letters before case: 'B' is the smaller byte
    {"cafe", "caf\xe9"},       // the accent only breaks the tie
    {"caf\xe9", "caff"},       // and does not sort é (0xE9) after every ASCII letter
    {"02-1a-2b", "02-1A-2C"},  // a later letter outweighs an earlier case
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(WindowsCollatorTest, OrdersLatin1TextByTheLocaleAndItsKeysAgree) {
    const core::WindowsCollator collator;
    for (const Ordered& pair : kOrdered) {
        SCOPED_TRACE(std::string(pair.before) + " < " + std::string(pair.after));
        EXPECT_LT(collator.Compare(pair.before, pair.after), 0);
        EXPECT_GT(collator.Compare(pair.after, pair.before), 0);
        EXPECT_EQ(Sign(collator.KeyOf(pair.before)->Compare(*collator.KeyOf(pair.after))), -1);
        EXPECT_EQ(Sign(collator.KeyOf(pair.after)->Compare(*collator.KeyOf(pair.before))), 1);
    }
    EXPECT_EQ(collator.Compare("caf\xe9", "caf\xe9"), 0);
    EXPECT_EQ(collator.KeyOf("caf\xe9")->Compare(*collator.KeyOf("caf\xe9")), 0);
}

}  // namespace
