// The appliance list without a toolkit: its lookup, order, batching and marks, and what its
// observer hears, with the front-end's timer and collator replaced by the fakes of ListFakes.h.
#include "core/ApplianceList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ApplianceListObserver.h"
#include "tests/support/ListFakes.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// An empty address claims none, so that only the rows a test gives an address can clash.
core::ApplianceRow Row(const std::string& mac, const std::string& ip) {
    // Every cell except the MAC and the address is the same fixed text, so a repeat reply can
    // change a row only through its address.
    return {mac, "80", ip, "255.255.255.0", "10.0.0.254", "ref", "0", "eth0"};
}

// Only the source address and the card name are set; the card name is left empty when none is
// given, as the cases whose place is just an address need.
net::Arrival From(const std::string& address, const std::string& card = "") {
    net::Arrival arrival;
    arrival.sourceAddress = address;
    arrival.card.name = card;
    return arrival;
}

// A list with its seams and an observer that writes down what it hears, with the list's row
// count at that moment, so that each "before" is seen before the change and each "after" after.
class ListHarness : public core::ApplianceListObserver {
public:
    // The observer stays registered for the harness's whole life; the destructor body runs before
    // the members are destroyed, so removal happens while the list still exists.
    ListHarness() { list.AddObserver(*this); }
    ~ListHarness() override { list.RemoveObserver(*this); }

    // A new MAC is not shown at once but waits for a flush or the timer, as the burst tests show;
    // a MAC already known is refreshed instead.
    void reply(const std::string& mac, const std::string& ip = "") {
        list.AddOrRefresh(Row(mac, ip));
    }
    // Replies for each MAC, then shows them.
    void shown(const std::vector<std::string>& macs) {
        for (const std::string& mac : macs) {
            reply(mac);
        }
        // Flushing makes the waiting rows shown, and clearing heard then lets each test start from
        // silence.
        list.FlushPendingRows();
        heard.clear();
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> captions;
        for (int row = 0; row < list.Count(); ++row) {
            captions.push_back(list.RowAt(row)[core::Mac]);
        }
        return captions;
    }
    // The lookup covers shown rows only, so the MAC must have been flushed before its note is
    // read.
    std::string noteOf(const std::string& mac) const { return list.MarkNote(list.ShownRowOf(mac)); }

    core_test::FakeTimers timers;
    core_test::PunctuationBlindCollator collator;
    // The list is declared after timers and collator because it is built from them, and members
    // are built in declaration order.
    core::ApplianceList list{timers, collator};
    std::vector<std::string> heard;

private:
    void RowsAboutToBeInserted(int first, int last) override {
        note("about to insert " + Span(first, last));
    }
    void RowsInserted(int first, int last) override { note("inserted " + Span(first, last)); }
    void RowsChanged(int first, int last, bool marksOnly) override {
        note((marksOnly ? "marks of " : "cells of ") + Span(first, last));
    }
    void AboutToReset() override { note("about to reset"); }
    void Reset() override { note("reset"); }

    static std::string Span(int first, int last) {
        return std::to_string(first) + "-" + std::to_string(last);
    }
    void note(const std::string& what) {
        // The count is read at the moment of the call, which separates before from after. Two rows
        // inserted into two are heard as "about to insert 0-1 at 2 rows" and then "inserted 0-1 at
        // 4 rows".
        heard.push_back(what + " at " + std::to_string(list.Count()) + " rows");
    }
};

// Only ASCII letters are folded: bytes 0xE9 and 0xC9 stay different, and dashes and colons must
// match. A found MAC is refreshed by the second reply, while an unfound one becomes a second row.
TEST(ApplianceListLookup, FindsAMacWithoutRegardToAsciiLetterCase) {
    struct Case {
        const char* name;
        std::string stored;
        std::string asked;
        bool found;
    };
    const Case cases[] = {
        {"SameBytes", "02-aa-bb", "02-aa-bb", true},
        {"OtherCase", "02-aa-bb", "02-AA-BB", true},
        {"MixedCase", "02-Aa-bB", "02-aA-Bb", true},
        {"Latin1LettersAreNotFolded", "02-\xE9", "02-\xC9", false},
        {"ShorterIsAnother", "02-aa-bb", "02-aa-b", false},
        {"PunctuationCounts", "02-aa-bb", "02:aa:bb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness h;
        h.shown({c.stored});
        EXPECT_EQ(h.list.ShownRowOf(c.asked), c.found ? 0 : -1);
        h.reply(c.asked);
        h.list.FlushPendingRows();
        EXPECT_EQ(h.list.Count(), c.found ? 1 : 2);
    }
}

// The second reply changes only the letter case, yet it is still heard as a change of the row's
// cells.
TEST(ApplianceListRefresh, WritesEveryCellButTheCaptionWhichKeepsItsFirstCase) {
    ListHarness h;
    h.shown({"02-aa-bb"});
    h.reply("02-AA-BB", "10.0.0.9");
    ASSERT_EQ(h.list.Count(), 1);
    EXPECT_EQ(h.list.RowAt(0)[core::Mac], "02-aa-bb");
    EXPECT_EQ(h.list.RowAt(0)[core::ConfigIP], "10.0.0.9");
    // Only the first thing heard is checked, because a refresh may report other changes after it.
    EXPECT_EQ(h.heard.front(), "cells of 0-0 at 1 rows");

    h.heard.clear();
    h.reply("02-aa-BB", "10.0.0.9");
    EXPECT_THAT(h.heard, ElementsAre("cells of 0-0 at 1 rows"));
}

// The order is the collator's, and captions it finds equal stand in arrival order, whether they
// arrive in one burst or after each other.
TEST(ApplianceListOrder, PlacesEqualCaptionsStablyInArrivalOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> bursts;
        std::vector<std::string> order;
    };
    // With this collator, "02-aa" and "02aa" are equal. In OneBurst, the aa group stands in
    // arrival order as 02-aa then 02aa, ahead of the bb group, which stands as 02:bb then 02-bb.
    // In the later cases, a caption equal to one already shown goes after it.
    const Case cases[] = {
        {"OneBurst", {{"02:bb", "02-aa", "02aa", "02-bb"}}, {"02-aa", "02aa", "02:bb", "02-bb"}},
        {"LaterEqualGoesAfter", {{"02aa"}, {"02-aa"}}, {"02aa", "02-aa"}},
        {"MergedAroundShown",
         {{"02-bb", "02-dd"}, {"02-ee", "02-aa", "02-cc"}},
         {"02-aa", "02-bb", "02-cc", "02-dd", "02-ee"}},
        {"EqualToShownAndAmongThemselves",
         {{"02-aa", "02-bb"}, {"02:bb", "02:aa", "02aa"}},
         {"02-aa", "02:aa", "02aa", "02-bb", "02:bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness h;
        for (const auto& burst : c.bursts) {
            h.shown(burst);
        }
        EXPECT_THAT(h.captions(), ElementsAreArray(c.order));
        // The lookup must follow the sorted order, giving each caption the row where it now
        // stands.
        for (int row = 0; row < static_cast<int>(c.order.size()); ++row) {
            EXPECT_EQ(h.list.ShownRowOf(c.order[static_cast<std::size_t>(row)]), row);
        }
    }
}

class ApplianceListBurst : public ::testing::Test {
protected:
    // Two rows shown, four waiting: two that go first, one between and one last.
    ApplianceListBurst() {
        // The shown rows are 02-bb and 02-dd. The waiting ones settle as aa and ab before bb, cc
        // between bb and dd, and ee after dd.
        h.shown({"02-bb", "02-dd"});
        for (const char* mac : {"02-ee", "02-aa", "02-cc", "02-ab"}) {
            h.reply(mac);
        }
    }
    ListHarness h;
    // Waiting rows are inserted as contiguous runs. First 0-1 (aa, ab) takes the list from 2 to 4
    // rows, then row 3 (cc) takes it to 5, then row 5 (ee) takes it to 6. Each "about to" is heard
    // with the count before that run.
    const std::vector<std::string> insertedInGroups = {
        "about to insert 0-1 at 2 rows", "inserted 0-1 at 4 rows",
        "about to insert 3-3 at 4 rows", "inserted 3-3 at 5 rows",
        "about to insert 5-5 at 5 rows", "inserted 5-5 at 6 rows"};
};

// Until the timer comes round, the waiting rows are invisible to ShownRowOf, yet a reply still
// finds one and merges into it.
TEST_F(ApplianceListBurst, NewRowsWaitForTheEventLoopAndAreFoundMeanwhile) {
    EXPECT_EQ(h.list.Count(), 2);
    EXPECT_EQ(h.list.ShownRowOf("02-aa"), -1);
    EXPECT_TRUE(h.timers.anyActive());
    h.reply("02-AA", "10.0.0.7");  // a refresh, not a fifth row
    EXPECT_THAT(h.heard, IsEmpty());

    h.timers.comeRound();
    EXPECT_THAT(h.heard, ElementsAreArray(insertedInGroups));
    EXPECT_THAT(h.captions(), ElementsAre("02-aa", "02-ab", "02-bb", "02-cc", "02-dd", "02-ee"));
    // The waiting row kept the address from the refresh it received before it was shown.
    EXPECT_EQ(h.list.RowAt(0)[core::ConfigIP], "10.0.0.7");
}

// A flush gives the same notices as the timer and stops it. A second flush, with nothing waiting,
// says nothing.
TEST_F(ApplianceListBurst, FlushShowsThemAtOnceAndStopsTheTimer) {
    h.list.FlushPendingRows();
    EXPECT_THAT(h.heard, ElementsAreArray(insertedInGroups));
    EXPECT_FALSE(h.timers.anyActive());
    h.heard.clear();
    h.list.FlushPendingRows();
    EXPECT_THAT(h.heard, IsEmpty());
}

// Clearing drops the two shown rows and the four waiting ones with a single reset, heard first at
// 2 rows because the waiting rows were never counted.
TEST_F(ApplianceListBurst, ClearIsOneResetOfShownAndWaitingRows) {
    // Two places are recorded for 02-bb so that its note can show they survive the clear.
    h.list.RecordSource("02-bb", From("10.0.0.2"));
    h.list.RecordSource("02-bb", From("10.0.0.3"));
    h.heard.clear();

    h.list.Clear();
    EXPECT_THAT(h.heard, ElementsAre("about to reset at 2 rows", "reset at 0 rows"));
    EXPECT_FALSE(h.timers.anyActive());
    EXPECT_EQ(h.list.ShownRowOf("02-bb"), -1);
    h.list.FlushPendingRows();
    EXPECT_EQ(h.list.Count(), 0);

    // The places heard outlast the rows.
    h.shown({"02-bb"});
    EXPECT_THAT(h.noteOf("02-bb"), ::testing::StartsWith("Replies for this MAC came from two"));
}

// A clash note names up to three other claimants in the list's order, then adds "and others".
// Taking a new address ends a clash, and an empty address claims nothing. Places are matched by
// MAC without regard to letter case ("02-A"), only the first two different places are named, and a
// place without a card is just its address. A clash line and a places line are joined by a
// newline.
TEST(ApplianceListMarks, NotesAddressClashesAndRepliesFromTwoPlaces) {
    const std::string kTwoPlaces =
        "Replies for this MAC came from two places: 10.0.0.2 on eth0 and 10.0.0.3 on eth1. One "
        "appliance seen through two cards, or a forged reply.";
    struct Claim {
        std::string mac;
        std::string ip;
    };
    struct Source {
        std::string mac;
        net::Arrival from;
    };
    struct Case {
        const char* name;
        std::vector<Claim> claims;
        std::vector<Source> sources;
        std::vector<std::pair<std::string, std::string>> notes;  // by MAC
    };
    const Case cases[] = {
        {"TwoClaimantsNameEachOther",
         {{"02-a", "10.0.0.5"}, {"02-b", "10.0.0.5"}, {"02-c", "10.0.0.6"}},
         {},
         {{"02-a", "IP address in use by 02-b"},
          {"02-b", "IP address in use by 02-a"},
          {"02-c", ""}}},
        {"FourClaimantsNameAllThreeOthers",
         {{"02-a", "10.0.0.5"}, {"02-b", "10.0.0.5"}, {"02-c", "10.0.0.5"}, {"02-d", "10.0.0.5"}},
         {},
         {{"02-a", "IP address in use by 02-b, 02-c, 02-d"}}},
        {"FiveClaimantsNameThreeAndOthers",
         {{"02-a", "10.0.0.5"},
          {"02-b", "10.0.0.5"},
          {"02-c", "10.0.0.5"},
          {"02-d", "10.0.0.5"},
          {"02-e", "10.0.0.5"}},
         {},
         {{"02-a", "IP address in use by 02-b, 02-c, 02-d and others"},
          {"02-e", "IP address in use by 02-a, 02-b, 02-c and others"}}},
        {"MovingAwayEndsTheClash",
         {{"02-a", "10.0.0.5"}, {"02-b", "10.0.0.5"}, {"02-b", "10.0.0.6"}},
         {},
         {{"02-a", ""}, {"02-b", ""}}},
        {"EmptyAddressClaimsNothing", {{"02-a", ""}, {"02-b", ""}}, {}, {{"02-a", ""}}},
        {"TwoPlaces",
         {{"02-a", "10.0.0.5"}},
         {{"02-a", From("10.0.0.2", "eth0")}, {"02-A", From("10.0.0.3", "eth1")}},
         {{"02-a", kTwoPlaces}}},
        {"ThirdPlaceIsNotNamed",
         {{"02-a", "10.0.0.5"}},
         {{"02-a", From("10.0.0.2", "eth0")},
          {"02-a", From("10.0.0.3", "eth1")},
          {"02-a", From("10.0.0.4", "eth2")}},
         {{"02-a", kTwoPlaces}}},
        {"SamePlaceTwiceIsOne",
         {{"02-a", "10.0.0.5"}},
         {{"02-a", From("10.0.0.2", "eth0")}, {"02-a", From("10.0.0.2", "eth0")}},
         {{"02-a", ""}}},
        {"PlaceWithoutACardIsItsAddress",
         {{"02-a", "10.0.0.5"}},
         {{"02-a", From("10.0.0.2")}, {"02-a", From("10.0.0.3")}},
         {{"02-a",
           "Replies for this MAC came from two places: 10.0.0.2 and 10.0.0.3. One appliance "
           "seen through two cards, or a forged reply."}}},
        {"ClashAndTwoPlacesALineEach",
         {{"02-a", "10.0.0.5"}, {"02-b", "10.0.0.5"}},
         {{"02-a", From("10.0.0.2", "eth0")}, {"02-a", From("10.0.0.3", "eth1")}},
         {{"02-a", "IP address in use by 02-b\n" + kTwoPlaces}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness h;
        for (const Claim& claim : c.claims) {
            h.reply(claim.mac, claim.ip);
        }
        for (const Source& source : c.sources) {
            h.list.RecordSource(source.mac, source.from);
        }
        // Claims and sources are made while the rows still wait; the notes are read after the
        // flush because noteOf looks among shown rows.
        h.list.FlushPendingRows();
        for (const auto& [mac, note] : c.notes) {
            EXPECT_EQ(h.noteOf(mac), note) << mac;
        }
    }
}

// The views repaint a MAC cell only when told; a waiting row is not shown, so nothing is told.
TEST(ApplianceListMarks, TellsOfEveryShownRowWhoseMarkChanges) {
    ListHarness h;
    h.shown({"02-a", "02-b"});
    h.reply("02-a", "10.0.0.1");
    h.heard.clear();
    // Row 02-c only waits, so no insertion is heard, but shown row 02-a now clashes with it and
    // its mark changes.
    h.reply("02-c", "10.0.0.1");
    EXPECT_THAT(h.heard, ElementsAre("marks of 0-0 at 2 rows"));

    h.heard.clear();
    h.list.RecordSource("02-b", From("10.0.0.2"));
    h.list.RecordSource("02-b", From("10.0.0.3"));
    // The note changes at the second place only; the third place is not named, so one notice is
    // heard.
    h.list.RecordSource("02-b", From("10.0.0.4"));
    EXPECT_THAT(h.heard, ElementsAre("marks of 1-1 at 2 rows"));

    h.heard.clear();
    h.reply("02-b", "10.0.0.1");
    EXPECT_THAT(h.heard, Contains("cells of 1-1 at 2 rows"));
    EXPECT_THAT(h.heard, Contains("marks of 0-0 at 2 rows"));
    EXPECT_THAT(h.heard, Contains("marks of 1-1 at 2 rows"));
}

}  // namespace
