// A 5-second loopback flood of 1,000-byte junk datagrams at the listener of the real main window
// (offscreen, bound to 127.0.0.1 on an ephemeral port), then one valid discovery reply. Asserted:
// the program survives, memory stays bounded and the reply reaches the table. The GUI thread's
// longest stall and the reply's time to the table are figures, printed on the line
//   flood: max_gui_stall_ms=.. reply_visible_ms=.. rss_growth_mb=.. sent=.. stall_gui_cpu_ms=..
// for the benchmark table; they are never asserted. stall_gui_cpu_ms is the GUI thread's CPU time
// within its longest stall: near the stall's length (or half of it, the receive thread taking
// turns) the thread was busy; near zero it waited for a core.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "net/UdpListener.h"
#include "protocol/MessageCatalogue.h"
#include "tests/support/RecordingSender.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto kFloodTime = std::chrono::seconds(5);
constexpr std::size_t kJunkBytes = 1000;
// Heavy, yet leaving the GUI and receive threads a core on a two-core machine. Whether the GUI
// thread keeps up or not, the read-ahead and the socket's queue are bounded, and so is memory.
constexpr int kDatagramsPerSecond = 50000;
constexpr long kRssGrowthLimitKb = 20 * 1024;
constexpr auto kHeartbeat = std::chrono::milliseconds(10);
constexpr int kReplyTimeoutMs = 10000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The calling thread's CPU time: beside a stall's length it tells a busy GUI thread from one
// that waited for a core.
Milliseconds ThreadCpuTime() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
}

// Ticks on the GUI thread and keeps the longest gap between ticks (with the thread's CPU time
// within it) and the highest RSS seen.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kHeartbeat);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        last_ = Clock::now();
        lastCpu_ = ThreadCpuTime();
        timer_.start();
    }

    Milliseconds maxGap() const { return maxGap_; }
    Milliseconds cpuInMaxGap() const { return cpuInMaxGap_; }
    long peakRssKb() const { return peakRssKb_; }

private:
    void Tick() {
        const Clock::time_point now = Clock::now();
        const Milliseconds cpu = ThreadCpuTime();
        if (now - last_ > maxGap_) {
            maxGap_ = now - last_;
            cpuInMaxGap_ = cpu - lastCpu_;
        }
        last_ = now;
        lastCpu_ = cpu;
        peakRssKb_ = std::max(peakRssKb_, ResidentKb());
    }

    QTimer timer_;
    Clock::time_point last_;
    Milliseconds lastCpu_{0};
    Milliseconds maxGap_{0};
    Milliseconds cpuInMaxGap_{0};
    long peakRssKb_ = 0;
};

// Sends junk to 127.0.0.1:port at a steady rate for `duration`, from its own thread.
class Flooder {
public:
    Flooder(std::uint16_t port, std::chrono::milliseconds duration)
        : thread_([this, port, duration] { Run(port, duration); }) {}
    ~Flooder() { thread_.join(); }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;

    bool done() const { return done_; }
    long sent() const { return sent_; }

private:
    void Run(std::uint16_t port, std::chrono::milliseconds duration) {
        std::mt19937 random(7);
        std::array<std::string, 16> junk;
        for (std::string& datagram : junk) {
            datagram.resize(kJunkBytes);
            std::generate(datagram.begin(), datagram.end(),
                          [&random] { return static_cast<char>(random()); });
        }
        net::UdpSender sender("127.0.0.1", port);
        const Clock::time_point start = Clock::now();
        for (Clock::time_point now = start; now - start < duration; now = Clock::now()) {
            const auto due =
                std::chrono::duration_cast<std::chrono::microseconds>(now - start).count() *
                kDatagramsPerSecond / 1000000;
            for (; sent_ < due; ++sent_) {
                sender.Send(junk[static_cast<std::size_t>(sent_) % junk.size()]);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        done_ = true;
    }

    std::atomic<long> sent_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class FloodTest : public testing::Test {
protected:
    FloodTest() {
        MainWindowSettings settings;
        settings.listenAddress = "127.0.0.1";
        settings.listenPort = 0;
        app_ = std::make_unique<Application>(
            std::make_unique<RecordingSender>(std::make_shared<RecordingSender::Log>()), settings);
        app_->Start();
    }

    std::uint16_t port() { return app_->Main().Scanned1().binding().localPort; }

    // Runs the event loop, as the program does, until the flooder has finished.
    void flood(std::chrono::milliseconds duration, long* sent = nullptr) {
        Flooder flooder(port(), duration);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (flooder.done()) {
                loop.quit();
            }
        });
        poll.start(5);
        loop.exec();
        if (sent != nullptr) {
            *sent = flooder.sent();
        }
    }

    // Sends a discovery reply for `mac` and runs the event loop until its row is in the table;
    // the time it took, or nothing on time-out.
    std::optional<Milliseconds> replyAndWaitForRow(const std::string& mac) {
        const ApplianceModel& model = app_->Main().Appliances();
        QEventLoop loop;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, [&] {
            if (model.ShownRowOf(mac) >= 0) {
                loop.quit();
            }
        });
        QTimer::singleShot(kReplyTimeoutMs, &loop, &QEventLoop::quit);
        const Clock::time_point sent = Clock::now();
        net::UdpSender("127.0.0.1", port())
            .Send(protocol::BuildRequest(
                "DISCOVER RESPONSE",
                {mac, "127.0.0.9", "after-flood", "443", "1", "255.255.255.0", "127.0.0.1"}));
        loop.exec();
        if (model.ShownRowOf(mac) < 0) {
            return std::nullopt;
        }
        return Clock::now() - sent;
    }

    std::unique_ptr<Application> app_;
};

TEST_F(FloodTest, JunkFloodLeavesMemoryBoundedAndTheNextReplyReachesTheTable) {
    ASSERT_TRUE(app_->Main().Scanned1().Active());
    // First use of every path (a flood, a reply, a new row) is not growth.
    flood(std::chrono::milliseconds(300));
    ASSERT_TRUE(replyAndWaitForRow("02-00-00-00-0F-01"));
    const long baselineKb = ResidentKb();

    long sent = 0;
    Heartbeat heartbeat;
    flood(kFloodTime, &sent);
    const std::optional<Milliseconds> visible = replyAndWaitForRow("02-00-00-00-0F-02");
    const long growthKb = std::max(heartbeat.peakRssKb(), ResidentKb()) - baselineKb;

    std::printf(
        "flood: max_gui_stall_ms=%.1f reply_visible_ms=%.1f rss_growth_mb=%.1f sent=%ld "
        "stall_gui_cpu_ms=%.1f\n",
        heartbeat.maxGap().count(), visible ? visible->count() : -1.0,
        static_cast<double>(growthKb) / 1024.0, sent, heartbeat.cpuInMaxGap().count());
    std::fflush(stdout);

    EXPECT_TRUE(app_->Main().Scanned1().Active());
    EXPECT_TRUE(visible.has_value()) << "the reply after the flood never reached the table";
    if (kSanitized) {
        std::printf("flood: RSS bound not checked: sanitizer allocators keep freed memory\n");
    } else {
        EXPECT_LE(growthKb, kRssGrowthLimitKb) << "RSS grew by " << growthKb << " KiB";
    }
}

}  // namespace
