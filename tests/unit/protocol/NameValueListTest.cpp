/*
 * Checks protocol::NameValueList, a list of text lines read as name=value pairs. The tests cover
 * lookup by a case-insensitive name, replacement in place and removal through setValue, how
 * setText splits text into lines, and copying and moving. They also check that a replaced value's
 * old bytes are overwritten when the line's buffer is reused. FromText builds each list only
 * through setText. The last test checks base::ScopedWipe, which empties a string and zeroes its
 * whole capacity when it leaves scope.
 */
#include "protocol/NameValueList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/SecretText.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fills the list through setText alone, so each case sees exactly the lines that the split
// produced.
protocol::NameValueList FromText(std::string_view text) {
    protocol::NameValueList list;
    list.setText(text);
    return list;
}

}  // namespace

TEST(NameValueListTest, LooksUpTheFirstLineWhoseNameMatchesIgnoringCase) {
    const protocol::NameValueList list =
        FromText("HEADER\nMac=first\nMAC=second\nChallenge=a=b\n=unnamed");
    // Two lines share the name in different case, and the first one wins: "Mac=first" comes before
    // "MAC=second", so both spellings return "first".
    EXPECT_EQ(list.value("MAC"), "first");
    EXPECT_EQ(list.value("mac"), "first");
    EXPECT_EQ(list.value("challenge"), "a=b");  // the name ends at the first "="
    // An empty name matches "=unnamed", because that line's name is the empty text before its
    // leading "=".
    EXPECT_EQ(list.value(""), "unnamed");
    EXPECT_EQ(list.value("HEADER"), "");  // a line without "=" has no name
    // A name that contains "=" can never match, since a line's name stops at its first "=".
    EXPECT_EQ(list.value("Mac=first"), "");
    EXPECT_EQ(list.value("Missing"), "");
}

TEST(NameValueListTest, SetValueReplacesInPlaceAppendsAndRemovesOnEmpty) {
    protocol::NameValueList list;
    list.setValue("a", "1");
    list.setValue("b", "2");
    list.setValue("c", "3");
    EXPECT_THAT(list.lines(), ElementsAre("a=1", "b=2", "c=3"));

    // Replacing keeps the line's position and takes the new name's spelling: the middle "b=2"
    // becomes "B=two".
    list.setValue("B", "two");
    EXPECT_THAT(list.lines(), ElementsAre("a=1", "B=two", "c=3"));

    // An empty value removes the line, and removing a name that is absent leaves the lines
    // unchanged.
    list.setValue("b", "");
    EXPECT_THAT(list.lines(), ElementsAre("a=1", "c=3"));
    list.setValue("absent", "");
    EXPECT_THAT(list.lines(), ElementsAre("a=1", "c=3"));

    // After a removal, a new name is appended at the end rather than placed in the freed slot.
    list.setValue("d", "4");
    EXPECT_THAT(list.lines(), ElementsAre("a=1", "c=3", "d=4"));
}

TEST(NameValueListTest, AValueIsStoredWholeWhateverItContains) {
    protocol::NameValueList list;
    // The value holds "=", CR and LF, yet setValue stores it as a single line, which setText would
    // have split.
    list.setValue("request", "X%%%a=b\r\nc\rd\n%%%");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.value("REQUEST"), "X%%%a=b\r\nc\rd\n%%%");
}

// LF, CR and CRLF each end a line, but LF followed by CR counts as two breaks. A trailing break
// adds no empty last line, yet text made of only a break gives one empty line.
TEST(NameValueListTest, SetTextSplitsAtCarriageReturnLineFeedOrThePair) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Empty", "", {}},
        {"NoBreak", "a", {"a"}},
        {"LineFeed", "a\nb", {"a", "b"}},
        {"CarriageReturn", "a\rb", {"a", "b"}},
        {"Pair", "a\r\nb", {"a", "b"}},
        {"TwoCarriageReturns", "a\r\rb", {"a", "", "b"}},
        {"LineFeedThenCarriageReturn", "a\n\rb", {"a", "", "b"}},
        {"TwoPairs", "a\r\n\r\nb", {"a", "", "b"}},
        {"TrailingBreakAddsNoLine", "a\r\n", {"a"}},
        {"OnlyABreak", "\r\n", {""}},
        {"ZeroByteKept", std::string("a\0b", 3), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromText(c.text).lines(), c.lines);
    }
}

TEST(NameValueListTest, SetTextAndClearReplaceTheWholeContent) {
    protocol::NameValueList list = FromText("a=1\nb=2");
    list.setText("c=3");
    EXPECT_THAT(list.lines(), ElementsAre("c=3"));
    list.Clear();
    EXPECT_THAT(list.lines(), IsEmpty());
}

TEST(NameValueListTest, ManyEntriesKeepTheirOrderAndValues) {
    protocol::NameValueList list;
    for (int i = 0; i < 100; ++i) {
        list.setValue("key" + std::to_string(i), "value" + std::to_string(i));
    }
    // Removing by a differently cased name drops key50, and the later lines shift down by one, so
    // index 50 now holds key51.
    list.setValue("KEY50", "");
    ASSERT_EQ(list.size(), 99u);
    EXPECT_EQ(list.lines()[49], "key49=value49");
    EXPECT_EQ(list.lines()[50], "key51=value51");
    EXPECT_EQ(list.value("key99"), "value99");
    EXPECT_EQ(list.value("key50"), "");
}

TEST(NameValueListTest, CopiesAndMovesCarryTheLines) {
    protocol::NameValueList original = FromText("a=1\nb=2");
    protocol::NameValueList assigned = FromText("old=x");
    // Assignment replaces the earlier content, so "old=x" does not survive.
    assigned = original;
    EXPECT_EQ(assigned.lines(), original.lines());
    protocol::NameValueList moved = FromText("old=y");
    moved = std::move(assigned);
    EXPECT_THAT(moved.lines(), ElementsAre("a=1", "b=2"));
}

// A replaced password must not linger in the line's buffer when that buffer is reused.
TEST(NameValueListTest, ReplacingAValueLeavesNoTraceOfTheOldOneInTheLine) {
    protocol::NameValueList list;
    list.setValue("02-1A-2B-3C-4D-5E", "a rather long old password");
    const char* buffer = list.lines()[0].data();
    const std::size_t capacity = list.lines()[0].capacity();

    list.setValue("02-1A-2B-3C-4D-5E", "new");
    // If the replacement reallocated the string, the recorded buffer is no longer the line's, so
    // the test stops instead of reading it.
    ASSERT_EQ(list.lines()[0].data(), buffer) << "buffer not reused; nothing to inspect";
    // Searches the whole capacity, not just size(). The shorter "new" leaves the old bytes past
    // its end unless they are overwritten.
    EXPECT_EQ(std::string_view(buffer, capacity).find("old password"), std::string_view::npos);
}

TEST(WipeTest, ZeroesTheWholeBufferAndEmptiesTheText) {
    std::string secret(40, 'x');
    // Assigning the shorter text keeps the 40-character buffer, so bytes past size() still hold
    // 'x' until the wipe.
    secret = "shorter secret";  // earlier, longer contents beyond the current size
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    { const base::ScopedWipe wipe(secret); }
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer);
    // Every byte up to the capacity must be zero, including the ones past the string's earlier
    // end.
    EXPECT_EQ(std::string_view(buffer, capacity), std::string(capacity, '\0'));
}
