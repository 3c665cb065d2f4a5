// Discovery on each card, inside a private network namespace with veth cards of its own: which
// cards are listed, that a datagram leaves only by the card named, that the listener names the
// card it arrived on, and how send failures on several cards add up.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/NetworkInterfaces.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"
#include "tests/unit/net/OwnerLoop.h"
#include "tests/unit/net/ProcessSupport.h"

namespace {

// Two cards to two peers, each pair a veth; c1 also has a second address, and c3 is down. No
// route for 255.255.255.255: naming the card must be enough. Both ends of each pair are in this
// one namespace, so a peer must accept datagrams from one of its own addresses.
bool MakeCards() {
    return std::system(
               "sysctl -qw net.ipv4.conf.all.accept_local=1 net.ipv4.conf.default.accept_local=1 "
               "net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.default.rp_filter=0 && "
               "ip link set lo up && "
               "ip link add c1 type veth peer name p1 && ip link add c2 type veth peer name p2 && "
               "ip link add c3 type veth peer name p3 && "
               "ip addr add 10.81.1.1/24 dev c1 && ip addr add 10.81.1.9/24 dev c1 && "
               "ip addr add 10.81.1.2/24 dev p1 && ip addr add 10.81.2.1/24 dev c2 && "
               "ip addr add 10.81.2.2/24 dev p2 && ip addr add 10.81.3.1/24 dev c3 && "
               "for card in c1 p1 c2 p2 p3; do ip link set $card up || exit 1; done") == 0;
}

net::NetworkInterface Card(const std::string& name) {
    const std::vector<net::NetworkInterface> cards = net::BroadcastInterfaces();
    const auto found =
        std::find_if(cards.begin(), cards.end(),
                     [&name](const net::NetworkInterface& c) { return c.name == name; });
    if (found == cards.end()) {
        throw std::runtime_error("no card " + name);
    }
    return *found;
}

std::string FailureOf(const std::function<void()>& send) {
    try {
        send();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "sent";
}

std::optional<std::string> InCards(const std::function<std::string()>& body) {
    return RunInPrivateNetwork([&body]() -> std::string {
        if (!MakeCards()) {
            return "cannot make the cards";
        }
        try {
            return body();
        } catch (const std::exception& error) {
            return error.what();
        }
    });
}

TEST(CardBroadcastTest, ListsTheCardsThatAreUpAndCanBroadcastOnceEachWithTheirFirstAddress) {
    const auto listed = InCards([] {
        std::vector<std::string> texts;
        for (const net::NetworkInterface& card : net::BroadcastInterfaces()) {
            texts.push_back(net::DisplayText(card) + (card.index > 0 ? "" : " without index"));
        }
        std::sort(texts.begin(), texts.end());
        std::string joined;
        for (const std::string& text : texts) {
            joined += text + ";";
        }
        return joined;
    });
    if (!listed) {
        GTEST_SKIP() << "no private network namespace available";
    }
    // Not lo, not the down c3, not the peers p3 (no address) ; p1 and p2 have addresses.
    EXPECT_EQ(*listed, "c1 (10.81.1.1);c2 (10.81.2.1);p1 (10.81.1.2);p2 (10.81.2.2);");
}

// Every datagram the listener got, as "text card (card address) from source".
class ArrivalLog {
public:
    explicit ArrivalLog(OwnerLoop& loop)
        : listener_(
              loop.Poster(),
              [this](std::string_view data, const net::Binding&, const net::Arrival& a) {
                  seen_.insert(std::string(data) + " " + net::DisplayText(a.card) + " from " +
                               a.sourceAddress);
              },
              "0.0.0.0", 0) {
        listener_.Activate();
    }
    std::uint16_t Port() const { return listener_.binding().localPort; }
    bool Has(const std::string& line) const { return seen_.count(line) > 0; }
    std::string All() const {
        std::string all;
        for (const std::string& line : seen_) {
            all += line + "; ";
        }
        return all;
    }
    bool AnyOn(const std::string& text, const std::string& card) const {
        return std::any_of(seen_.begin(), seen_.end(), [&](const std::string& line) {
            return line.starts_with(text + " " + card + " ");
        });
    }

private:
    std::set<std::string> seen_;
    net::UdpListener listener_;
};

TEST(CardBroadcastTest, EachCardSendsTheBroadcastAndTheListenerNamesTheCardItArrivedOn) {
    const auto result = InCards([] {
        OwnerLoop loop;
        ArrivalLog log(loop);
        net::UdpSender sender("255.255.255.255", log.Port());
        const net::NetworkInterface c1 = Card("c1");
        const net::NetworkInterface c2 = Card("c2");
        sender.SendOnEach("both", {c1, c2});
        const std::string onP1 = "both p1 (10.81.1.2) from 10.81.1.1";
        const std::string onP2 = "both p2 (10.81.2.2) from 10.81.2.1";
        if (!loop.RunUntil([&] { return log.Has(onP1) && log.Has(onP2); })) {
            return "the broadcast did not arrive on both peers: " + log.All();
        }
        // One card named: the other pair sees nothing of it. The marker is sent after it on the
        // same card, so once the marker is in, so is everything the first send caused.
        sender.SendOn("one", c1.index);
        sender.SendOn("marker", c2.index);
        sender.SendOn("marker", c1.index);
        if (!loop.RunUntil(
                [&] { return log.AnyOn("marker", "p1") && log.AnyOn("marker", "p2"); })) {
            return std::string("the markers did not arrive");
        }
        return std::string(log.AnyOn("one", "p1") ? "one on p1;" : "") +
               (log.AnyOn("one", "p2") || log.AnyOn("one", "c2") ? "one on the c2 pair;" : "");
    });
    if (!result) {
        GTEST_SKIP() << "no private network namespace available";
    }
    EXPECT_EQ(*result, "one on p1;");
}

TEST(CardBroadcastTest, OneFailingCardDoesNotStopTheOthersAndNoCardMeansTheRoutedSend) {
    const auto result = InCards([] {
        OwnerLoop loop;
        ArrivalLog log(loop);
        net::UdpSender sender("255.255.255.255", log.Port());
        const net::NetworkInterface gone{9999, "gone", ""};
        const net::NetworkInterface alsoGone{9998, "also-gone", ""};
        std::string report = "one gone: " + FailureOf([&] {
                                 sender.SendOnEach("x", {gone, Card("c1")});
                             });
        if (!loop.RunUntil([&] { return log.AnyOn("x", "p1"); })) {
            report += " (not on p1)";
        }
        const std::string first = FailureOf([&] { sender.SendOn("y", gone.index); });
        const std::string all = FailureOf([&] { sender.SendOnEach("y", {gone, alsoGone}); });
        report += "; all gone: " + std::string(all == first && all.starts_with("Socket Error # ")
                                                   ? "the first failure"
                                                   : all);
        // No route for 255.255.255.255 here, as on a machine with no card that can broadcast.
        report += "; no card: " + FailureOf([&] { sender.SendOnEach("z", {}); });
        return report;
    });
    if (!result) {
        GTEST_SKIP() << "no private network namespace available";
    }
    EXPECT_EQ(*result,
              "one gone: sent; all gone: the first failure; no card: Socket Error # 101\r\n"
              "Network is unreachable.");
}

}  // namespace
#endif
