// The listener under load: numbered datagrams over loopback through the real receive thread into
// a Qt event loop, while the GUI thread switches the listener off and on again and again. Built
// for ThreadSanitizer (scripts/sanitizers) and quick enough to run in every build. No timing is
// asserted; the watchdog only ends a hang.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "HangWatchdog.h"
#include "PacedSender.h"
#include "app/QtPoster.h"
#include "net/UdpListener.h"

namespace {

constexpr int kDeliveries = 10000;
constexpr int kCycles = 200;
// Now and then the handler fails; the listener discards the error and goes on.
constexpr int kThrowEvery = 97;
constexpr std::chrono::seconds kPatience{60};

// What went wrong, counted on the GUI thread; every field stays 0 in a good run.
struct Faults {
    int offGuiThread = 0;
    int whileInactive = 0;
    int foreignPeer = 0;
    int malformed = 0;
    int neverSent = 0;
    int duplicate = 0;
};

class ListenerStressTest : public ::testing::Test {
protected:
    void Handle(std::string_view data, const net::Binding& binding) {
        watchdog.Progress();
        ++deliveries;
        faults.offGuiThread += QThread::currentThread() != context.thread() ? 1 : 0;
        faults.whileInactive += listener.Active() ? 0 : 1;
        faults.foreignPeer += binding.peerAddress != "127.0.0.1" ? 1 : 0;
        deliveredWhileDeactivating += deactivating ? 1 : 0;
        std::uint64_t number = 0;
        const auto parsed = std::from_chars(data.data(), data.data() + data.size(), number);
        if (parsed.ec != std::errc() || parsed.ptr != data.data() + data.size()) {
            ++faults.malformed;
            return;
        }
        faults.neverSent += number < sender.Sent() ? 0 : 1;
        faults.duplicate += numbers.insert(number).second ? 0 : 1;
        sender.Delivered(number);
        if (deliveries % kThrowEvery == 0) {
            throw std::runtime_error("discarded by the listener");
        }
    }

    void Activate() {
        listener.Activate();
        sender.Aim(listener.binding().localPort);
    }

    // Off, and unless the run is complete, on again after 0 to 3 ms.
    void Cycle() {
        watchdog.Progress();
        deactivating = true;
        listener.Deactivate();
        deactivating = false;
        ++cycles;
        if (deliveries >= kDeliveries && cycles >= kCycles) {
            loop.quit();
            return;
        }
        Activate();
        QTimer::singleShot(std::chrono::milliseconds(cycles % 4), &context, [this] { Cycle(); });
    }

    HangWatchdog watchdog{kPatience};
    QObject context;
    QEventLoop loop;
    PacedSender sender;
    net::UdpListener listener{QtPoster(context),
                              [this](std::string_view data, const net::Binding& binding,
                                     const net::Arrival&) { Handle(data, binding); },
                              "127.0.0.1", 0};
    int deliveries = 0;
    int cycles = 0;
    int deliveredWhileDeactivating = 0;
    bool deactivating = false;
    Faults faults;
    std::unordered_set<std::uint64_t> numbers;
};

TEST_F(ListenerStressTest, DeliveriesSurviveSwitchingTheListenerOffAndOn) {
    Activate();
    QTimer::singleShot(0, &context, [this] { Cycle(); });
    loop.exec();
    sender.Stop();

    // Hand-overs posted before the last deactivation find nothing left to run.
    const int atStop = deliveries;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, atStop);

    EXPECT_FALSE(listener.Active());
    EXPECT_GE(deliveries, kDeliveries);
    EXPECT_GE(cycles, kCycles);
    EXPECT_LE(static_cast<std::uint64_t>(deliveries), sender.Sent() - sender.Failed());
    EXPECT_EQ(faults.offGuiThread, 0);
    EXPECT_EQ(faults.whileInactive, 0);
    EXPECT_EQ(faults.foreignPeer, 0);
    EXPECT_EQ(faults.malformed, 0);
    EXPECT_EQ(faults.neverSent, 0);
    EXPECT_EQ(faults.duplicate, 0);
    std::printf("sent %llu, delivered %d (%d while deactivating), %d on/off cycles\n",
                static_cast<unsigned long long>(sender.Sent()), deliveries,
                deliveredWhileDeactivating, cycles);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
