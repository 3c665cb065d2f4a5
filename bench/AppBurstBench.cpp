// The whole application in-process with its main window shown on the X display: run under Xvfb
// in the lab's namespace b while appliance-sim --burst answers in namespace a. Once the window is
// exposed and the replies to the start-up discovery have settled, it presses Rescan a few times
// and times each burst that answers, from the first row inserted to the last, in an ordinary
// event loop; it also splits the GUI thread's time between deliveries and the rest (repaints,
// layouts), and counts the repaints and the kernel's drops (receive buffer full) in the namespace.
//
// With PASSES, each burst is queued first instead: the process stops itself (SIGSTOP) right
// after sending the request, and bench/lab-measure continues it once the receive buffer holds
// the whole burst; each is timed from the release to the last row inserted. Before the tool
// starts, the floor: a bare recvfrom loop draining the same queued burst, PASSES times.
//
//     bench_app_burst COUNT [PASSES]
#include <QAbstractItemModel>
#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "bench/ArrivalSpan.h"
#include "bench/BoundUdpSocket.h"
#include "bench/Discovery.h"
#include "bench/LabNamespace.h"
#include "bench/Spread.h"
#include "bench/TimedApplication.h"
#include "net/UdpSender.h"

namespace {

using Clock = std::chrono::steady_clock;

// A burst is over once every reply has come or none has for this long.
constexpr std::chrono::seconds kQuiet{2};
constexpr std::chrono::seconds kLimit{60};
constexpr std::chrono::milliseconds kCheckInterval{20};
constexpr int kBursts = 3;
// A queued burst is all there at the release: the first silence ends it.
constexpr std::chrono::milliseconds kDrainQuiet{200};

// Runs an event loop, as the program's own would, until `done` or `limit`; true when done.
// Polls with a timer: QTest's waits sleep between event batches, which would starve the
// hand-over being measured.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || Clock::now() >= deadline) {
            loop.quit();
        }
    });
    check.start(kCheckInterval);
    if (!done()) {
        loop.exec();
    }
    return done();
}

int SettledRowCount(const ApplianceModel& list, int expected) {
    int seen = -1;
    auto changed = Clock::now();
    RunUntil(
        [&] {
            const int rows = list.rowCount();
            if (rows != seen) {
                seen = rows;
                changed = Clock::now();
            }
            return rows >= expected || Clock::now() - changed >= kQuiet;
        },
        kLimit);
    return list.rowCount();
}

// UDP datagrams this network namespace dropped for a full receive buffer: the "RcvbufErrors"
// column of the second "Udp:" line of /proc/net/snmp; -1 when it cannot be read.
long ReceiveBufferDrops() {
    std::ifstream snmp("/proc/net/snmp");
    std::string header;
    std::string values;
    while (std::getline(snmp, header) && header.rfind("Udp:", 0) != 0) {
    }
    if (!std::getline(snmp, values)) {
        return -1;
    }
    std::istringstream names(header);
    std::istringstream counts(values);
    std::string name;
    std::string count;
    while (names >> name && counts >> count) {
        if (name == "RcvbufErrors") {
            return std::stol(count);
        }
    }
    return -1;
}

int Fail(const char* message) {
    std::fprintf(stderr, "bench_app_burst: %s\n", message);
    return EXIT_FAILURE;
}

struct Burst {
    int rows = 0;
    double microsPerReply = 0;
    double deliveryMicrosPerReply = 0;
    double otherMicrosPerReply = 0;
    int repaints = 0;
    long drops = 0;
};

// Stops the whole process until bench/lab-measure continues it; returns the moment of release.
Clock::time_point StopUntilReleased() {
    std::raise(SIGSTOP);
    return Clock::now();
}

// A queued burst is timed from its release, a paced one from its first row.
Burst RescanBurst(TimedApplication& qtApplication, TMain& window, int expected, bool queued) {
    bench::ArrivalSpan span;
    const QMetaObject::Connection inserted =
        QObject::connect(&window.Appliances(), &QAbstractItemModel::rowsInserted,
                         [&span](const QModelIndex& parent, int first, int last) {
                             for (int row = first; !parent.isValid() && row <= last; ++row) {
                                 span.Record();
                             }
                         });
    qtApplication.ResetTotals();
    const long dropsBefore = ReceiveBufferDrops();
    window.findChild<QAction*>(QStringLiteral("Rescan"))->trigger();
    const auto released = queued ? StopUntilReleased() : Clock::time_point();
    const int rows = SettledRowCount(window.Appliances(), expected);
    const TimedApplication::Totals totals = qtApplication.totals();
    QObject::disconnect(inserted);
    const auto perReply = [rows](std::chrono::nanoseconds total) {
        return rows == 0 ? 0 : std::chrono::duration<double, std::micro>(total).count() / rows;
    };
    const Burst burst{rows,
                      queued ? span.MicrosPerArrivalSince(released) : span.MicrosPerArrival(),
                      perReply(totals.deliveries),
                      perReply(totals.other),
                      totals.repaints,
                      ReceiveBufferDrops() - dropsBefore};
    std::fprintf(stderr,
                 "bench_app_burst: %s%d rows, %.1f us/reply (deliveries %.1f, other %.1f), "
                 "%d repaints, %ld dropped\n",
                 queued ? "queued, " : "", rows, burst.microsPerReply, burst.deliveryMicrosPerReply,
                 burst.otherMicrosPerReply, burst.repaints, burst.drops);
    return burst;
}

template <typename Value>
Value Median(std::vector<Burst> bursts, Value Burst::*field) {
    std::sort(bursts.begin(), bursts.end(),
              [field](const Burst& a, const Burst& b) { return a.*field < b.*field; });
    return bursts[bursts.size() / 2].*field;
}

// The floor for a queued burst: the tool's port and receive buffer, the request sent, the burst
// queued while stopped, then read by plain recvfrom calls; timed from the release to the last
// reply.
double QueuedBareDrain(int expected) {
    bench::BoundUdpSocket socket(net::kAppliancePort, bench::kToolReceiveBuffer, kDrainQuiet);
    bench::BroadcastDiscovery();
    const auto released = StopUntilReleased();
    bench::ArrivalSpan span;
    while (const auto datagram = socket.Receive()) {
        // The request comes back too: it was broadcast.
        if (protocol::RecogniseReply(*datagram) == protocol::ReplyKind::DiscoverResponse) {
            span.Record();
        }
    }
    std::fprintf(stderr, "bench_app_burst: queued, bare loop: %d replies, %.3f us/reply\n",
                 span.Count(), span.MicrosPerArrivalSince(released));
    if (span.Count() != expected) {
        throw std::runtime_error("the bare loop got " + std::to_string(span.Count()) + " of " +
                                 std::to_string(expected) + " queued replies");
    }
    return span.MicrosPerArrivalSince(released);
}

void PrintPacedBursts(const std::vector<Burst>& bursts) {
    const auto fewest =
        std::min_element(bursts.begin(), bursts.end(),
                         [](const Burst& a, const Burst& b) { return a.rows < b.rows; });
    const auto mostDrops =
        std::max_element(bursts.begin(), bursts.end(),
                         [](const Burst& a, const Burst& b) { return a.drops < b.drops; });
    std::printf("app_bursts %zu\napp_fewest_rows %d\napp_most_drops %ld\napp_us_per_reply %.3f\n",
                bursts.size(), fewest->rows, mostDrops->drops,
                Median(bursts, &Burst::microsPerReply));
    std::printf("app_delivery_us_per_reply %.3f\napp_other_us_per_reply %.3f\napp_repaints %d\n",
                Median(bursts, &Burst::deliveryMicrosPerReply),
                Median(bursts, &Burst::otherMicrosPerReply), Median(bursts, &Burst::repaints));
}

// Pass i's tool figure over pass i's floor: the floor's passes all ran before the tool started.
void PrintQueuedBursts(const std::vector<Burst>& bursts, const std::vector<double>& floor) {
    std::vector<double> tool;
    std::vector<double> ratio;
    int fewestRows = bursts.front().rows;
    long mostDrops = 0;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        tool.push_back(bursts[i].microsPerReply);
        ratio.push_back(tool.back() / floor[i]);
        fewestRows = std::min(fewestRows, bursts[i].rows);
        mostDrops = std::max(mostDrops, bursts[i].drops);
    }
    std::printf("queued_passes %zu\nqueued_fewest_rows %d\nqueued_most_drops %ld\n", bursts.size(),
                fewestRows, mostDrops);
    bench::PrintSpread("queued_floor_us_per_reply", floor);
    bench::PrintSpread("queued_app_us_per_reply", tool);
    bench::PrintSpread("queued_app_over_floor", ratio);
}

}  // namespace

int main(int argc, char** argv) {
    const int expected = argc >= 2 ? std::atoi(argv[1]) : 0;
    const int queuedPasses = argc == 3 ? std::atoi(argv[2]) : 0;
    if (expected <= 0 || argc > 3 || (argc == 3 && queuedPasses <= 0)) {
        return Fail("usage: bench_app_burst COUNT [PASSES]");
    }
    std::vector<double> floor;
    try {
        bench::RequireLabNamespace('b');
        // Before the tool binds the port.
        for (int i = 0; i < queuedPasses; ++i) {
            floor.push_back(QueuedBareDrain(expected));
        }
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    TimedApplication qtApplication(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return Fail("needs a shown window: run with QT_QPA_PLATFORM=xcb under Xvfb");
    }
    const long dropsBeforeStart = ReceiveBufferDrops();
    if (dropsBeforeStart < 0) {
        return Fail("cannot read the receive buffer drops from /proc/net/snmp");
    }
    Application application(std::make_unique<net::UdpSender>(), MainWindowSettings());
    application.Start();
    TMain& window = application.Main();
    const auto exposed = [&window] {
        return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
    };
    if (!RunUntil(exposed, std::chrono::seconds(10))) {
        return Fail("the main window was not exposed");
    }
    std::printf("startup_rows %d\n", SettledRowCount(window.Appliances(), expected));
    std::printf("startup_drops %ld\n", ReceiveBufferDrops() - dropsBeforeStart);

    const bool queued = queuedPasses > 0;
    std::vector<Burst> bursts;
    for (int i = 0; i < (queued ? queuedPasses : kBursts); ++i) {
        bursts.push_back(RescanBurst(qtApplication, window, expected, queued));
    }
    if (queued) {
        PrintQueuedBursts(bursts, floor);
    } else {
        PrintPacedBursts(bursts);
    }
    return EXIT_SUCCESS;
}
