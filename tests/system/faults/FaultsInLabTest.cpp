// Network faults against the whole application in-process, in the lab's namespace b, with the
// simulator in namespace a. Started by faults_lab_test.py, which passes the simulator's log in
// FAULT_SIM_LOG; the route is changed through the lab script (LAB, LAB_NAME).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "net/SocketApi.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ModalDriver.h"

namespace {

constexpr int kNetworkTimeoutMs = 5000;
const std::string kDiscoverRequest = "DISCOVER REQUEST%%%";

// The printable texts of what the simulator received from the tool (namespace b), in order.
std::vector<std::string> ToolRequests() {
    const char* path = std::getenv("FAULT_SIM_LOG");
    std::ifstream log(path != nullptr ? path : "");
    std::vector<std::string> texts;
    const std::string textKey = R"("text":")";
    for (std::string line; std::getline(log, line);) {
        const std::size_t text = line.find(textKey);
        if (line.find(R"("dir":"recv","peer":"10.77.0.2:)") != std::string::npos &&
            text != std::string::npos && line.ends_with("\"}")) {
            const std::size_t begin = text + textKey.size();
            texts.push_back(line.substr(begin, line.size() - 2 - begin));
        }
    }
    return texts;
}

// Changes namespace b's broadcast route: "route-del" or "route-add".
int ChangeRoute(const std::string& command) {
    const char* lab = std::getenv("LAB");
    const char* name = std::getenv("LAB_NAME");
    if (lab == nullptr || name == nullptr) {
        return -1;
    }
    return std::system(
        ("'" + std::string(lab) + "' " + command + " '" + std::string(name) + "' b").c_str());
}

void ExpectErrorBox(const ShownBox& box, const QString& text) {
    EXPECT_EQ(box.title, "Tolvarin Vantriel Discovery");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

bool MainWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const TMain*>(window) != nullptr && window->isVisible();
    });
}

// Another program's socket on the appliance port, bound without address reuse.
class PortBlocker {
public:
    PortBlocker() : socket_(net::sock::OpenUdp()) {
        bound_ =
            socket_ != net::sock::kNoHandle && net::sock::Bind(socket_, {0, net::kAppliancePort});
    }
    ~PortBlocker() { net::sock::Close(socket_); }
    PortBlocker(const PortBlocker&) = delete;
    PortBlocker& operator=(const PortBlocker&) = delete;

    bool bound() const { return bound_; }

    // Reads what has arrived; true once a discovery reply was among it.
    bool receivedDiscoverResponse() {
        std::array<char, 8192> buffer{};
        net::sock::Endpoint from;
        while (const auto length = net::sock::ReceiveFrom(socket_, buffer, from)) {
            const std::string_view datagram(buffer.data(), std::min(*length, buffer.size()));
            sawResponse_ = sawResponse_ || datagram.starts_with("DISCOVER RESPONSE%%%");
        }
        return sawResponse_;
    }

private:
    net::sock::Handle socket_;
    bool bound_ = false;
    bool sawResponse_ = false;
};

class FaultsInLabTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("FAULT_SIM_LOG"), nullptr) << "run by faults_lab_test.py in the lab";
    }

    void startApplication(MainWindowSettings settings = MainWindowSettings()) {
        app_ = std::make_unique<Application>(std::make_unique<net::UdpSender>(), settings);
        app_->Start();
    }

    TMain& main() { return app_->Main(); }
    int rows() { return main().Appliances().rowCount(); }

    ModalDriver driver_;
    std::unique_ptr<Application> app_;
};

TEST_F(FaultsInLabTest, PortHeldAtStartUpShowsOneErrorBoxAndStillSends) {
    PortBlocker blocker;
    ASSERT_TRUE(blocker.bound()) << "port " << net::kAppliancePort << " is taken already";
    bool shownDuringBox = true;
    driver_.onNextModal([&shownDuringBox](QWidget* modal) {
        shownDuringBox = MainWindowShown();
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    driver_.answerNextBox(QMessageBox::Ok);  // takes a second box, which must not come

    startApplication();
    // The appliance answers the start-up broadcast; its reply reaches the port's holder only.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return blocker.receivedDiscoverResponse(); }, kNetworkTimeoutMs));
    EXPECT_EQ(ToolRequests(), std::vector<std::string>{kDiscoverRequest});
    EXPECT_FALSE(driver_.waitUntilDone(500)) << "a second message box was shown";
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(main().Scanned1().Active());
    EXPECT_TRUE(main().isVisible());
    EXPECT_FALSE(shownDuringBox) << "the box comes before the main window shows";
    ASSERT_EQ(driver_.boxes.size(), 1u);
    ExpectErrorBox(driver_.boxes[0], "Could not bind socket. Address and port are already in use.");
    // After the box, the status bar names the holder: this very process.
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    EXPECT_EQ(main().StatusText().toStdString(), "Port 27374 is held by " + name + " (pid " +
                                                     std::to_string(getpid()) +
                                                     "): replies cannot be received");
}

// With a card to name, a broadcast leaves without the route; with none that qualifies, requests
// go out as the routing table picks, and without the route they fail.
TEST_F(FaultsInLabTest, RescanWithoutBroadcastRouteFailsAndWorksOnceRestored) {
    MainWindowSettings noCards;
    noCards.listInterfaces = [] { return std::vector<net::NetworkInterface>(); };
    startApplication(noCards);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 1; }, kNetworkTimeoutMs));

    ASSERT_EQ(ChangeRoute("route-del"), 0);
    driver_.answerNextBox(QMessageBox::Ok);
    ActionOf(main(), "Rescan").trigger();
    ASSERT_TRUE(driver_.waitUntilDone());
    ASSERT_EQ(driver_.boxes.size(), 1u);
    ExpectErrorBox(driver_.boxes[0], "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_EQ(rows(), 0);

    ASSERT_EQ(ChangeRoute("route-add"), 0);
    ActionOf(main(), "Rescan").trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == 1; }, kNetworkTimeoutMs));
    EXPECT_EQ(driver_.boxes.size(), 1u);
    // The failed Rescan sent nothing; the start-up request and the restored Rescan arrived.
    EXPECT_EQ(ToolRequests(), std::vector<std::string>(2, kDiscoverRequest));
}

}  // namespace
