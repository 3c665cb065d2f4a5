// Datagrams that no appliance should send, through a real listener on loopback into the window's
// reply handler: each is delivered whole or discarded whole, and only what the reply format
// defines reaches the table or stops the response timer.
#include <QTest>
#include <QTimer>
#include <optional>
#include <vector>

#include "app/QtPoster.h"
#include "core/frmUdpClient.h"
#include "net/UdpListener.h"
#include "tests/hostile/HostileFixture.h"

namespace {

using namespace std::string_literals;

struct TransportCase {
    std::string name;
    std::string datagram;
    bool delivered = true;
    bool recognised = false;                        // and so stops the response timer
    std::optional<QStringList> row = std::nullopt;  // caption and six cells, if it leaves one
};

// A second real listener in front of the window's handler, so that each delivery and the timer
// state right after it can be seen.
class TransportTest : public HostileTest {
protected:
    struct Delivery {
        std::string data;
        bool timerRunning;
    };

    TransportTest() {
        tap_.Activate();
        sender_ = std::make_unique<net::UdpSender>("127.0.0.1", tap_.binding().localPort);
    }

    // Sends the datagram and then "next"; returns what was delivered once "next" has been.
    std::vector<Delivery> deliver(const std::string& datagram) {
        deliveries_.clear();
        sender_->Send(datagram);
        sender_->Send("next");
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !deliveries_.empty() && deliveries_.back().data == "next"; }));
        return deliveries_;
    }

    std::vector<Delivery> deliveries_;
    net::UdpListener tap_{
        QtPoster(main()),
        [this](std::string_view data, const net::Binding& binding, const net::Arrival& arrival) {
            main().Scanned1UDPRead(data, binding, arrival);
            deliveries_.push_back({std::string(data), timer1().isActive()});
        },
        "127.0.0.1", 0};
    std::unique_ptr<net::UdpSender> sender_;
};

std::string Padded(std::string head, std::size_t size, char fill) {
    head.resize(size, fill);
    return head;
}

// Every request the tool itself sends, as its own broadcasts bring them back to its listener.
std::vector<TransportCase> EchoedRequests(TdmUDPClient& client,
                                          const std::vector<std::string>& sent) {
    const std::string mac = "02-1A-2B-3C-4D-5E";
    client.SendDiscover();
    client.SendConfigure(mac, "10.0.0.9", "Rack2-East", "27374", "24", "10.0.0.1");
    client.SendReboot(mac);
    client.SendPowerOff(mac);
    client.SendFactoryDefaults(mac);
    client.SendFactoryDefaultsKeepBasics(mac);
    std::vector<TransportCase> echoes;
    for (const std::string& request : sent) {
        echoes.push_back({.name = "echo of " + request, .datagram = request});
    }
    echoes.push_back({.name = "echo with token",
                      .datagram = TdmUDPClient::AddAuthToken(kRebootRequest, "C", "pw")});
    return echoes;
}

TEST_F(TransportTest, EachDatagramIsDeliveredWholeOrNotAtAllAndOnlyRepliesAct) {
    const std::string head8192 = "DISCOVER RESPONSE%%%02-00-00-00-81-92%%%10.0.0.1%%%";
    std::vector<TransportCase> cases = {
        {.name = "empty", .datagram = ""},
        {.name = "exactly 8192 bytes, first 1000 parsed",
         .datagram = Padded(head8192, 8192, 'R'),
         .recognised = true,
         .row = QStringList{"02-00-00-00-81-92", "", "10.0.0.1", "", "",
                            QString(static_cast<qsizetype>(1000 - head8192.size()), 'R'), ""}},
        {.name = "8193 bytes",
         .datagram = Padded("DISCOVER RESPONSE%%%02-00-00-00-81-93%%%", 8193, 'R'),
         .delivered = false},
        {.name = "65507 bytes",
         .datagram = Padded("DISCOVER RESPONSE%%%02-00-00-00-FF-E3%%%", 65507, 'R'),
         .delivered = false},
        {.name = "run of percent signs",
         .datagram = "DISCOVER RESPONSE%%%" + std::string(980, '%'),
         .recognised = true,
         .row = QStringList{"", "", "", "", "", "", ""}},
        {.name = "zero byte in a field",
         .datagram = "DISCOVER RESPONSE%%%02-00-00-00-00-0D%%%10.0.0.1%%%Ref\0Hidden%%%80%%%1%%%"s,
         .recognised = true,
         .row = QStringList{"02-00-00-00-00-0D", "", "10.0.0.1", "", "", "Ref", ""}},
        // The line break ends the MAC; the forged line comes first, so it is the ConfigIP read.
        {.name = "MAC with CR and a ConfigIP line",
         .datagram = "DISCOVER RESPONSE%%%02-00-00-00-00-0C\rConfigIP=6.6.6.6%%%10.0.0.1%%%Ref%%%"
                     "80%%%1%%%255.0.0.0%%%10.0.0.254%%%",
         .recognised = true,
         .row = QStringList{"02-00-00-00-00-0C", "80", "6.6.6.6", "255.0.0.0", "10.0.0.254", "Ref",
                            "Yes"}},
        {.name = "lower-case header",
         .datagram = "discover response%%%02-00-00-00-00-0E%%%10.0.0.1%%%"},
        {.name = "blank instead of separator",
         .datagram = "DISCOVER RESPONSE 02-00-00-00-00-0F%%%10.0.0.1%%%"},
    };
    for (TransportCase& echo : EchoedRequests(client(), sent())) {
        cases.push_back(std::move(echo));
    }

    for (const TransportCase& c : cases) {
        SCOPED_TRACE(c.name);
        main().RescanExecute();
        timer1().start();
        const std::vector<Delivery> delivered = deliver(c.datagram);
        ASSERT_EQ(delivered.size(), c.delivered ? 2u : 1u);
        if (c.delivered) {
            EXPECT_EQ(delivered[0].data.size(), c.datagram.size());
            EXPECT_EQ(delivered[0].data, c.datagram);
            EXPECT_EQ(delivered[0].timerRunning, !c.recognised);
        } else {
            EXPECT_TRUE(delivered[0].timerRunning);
        }
        if (c.row) {
            EXPECT_EQ(captions(), QStringList{c.row->first()});
            // Every datagram here arrives on the loopback card.
            EXPECT_EQ(row(c.row->first()), QStringList(*c.row) << "lo (127.0.0.1)");
        } else {
            EXPECT_EQ(captions(), QStringList());
        }
    }
    EXPECT_TRUE(driver_.boxes.empty());
}

}  // namespace
