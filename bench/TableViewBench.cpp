// The appliance list as the user sees it: the real main window, shown (offscreen), its rows fed
// through the real reply handler. Prints "key value" lines for bench/run-all, each beside its
// floor from the same run:
//   layout_us_<N>        the view's item layout at N rows, done once after each change of the
//                        rows (goal: grows no faster than the rows); layout_us_0 is the floor
//   update_us_<N>        one new row and the repaint that shows it, at N rows
//   repaint_us_<N>       a repaint alone at N rows
//   row_bytes            memory per row (resident set growth over 50,000 rows, all shown)
//   row_text_bytes       the floor: the bytes of a row's seven texts
//   rescan_stall_ms      Rescan of 50,000 rows with the last row selected and shown, to the
//                        end of the repaint after it: how long the GUI thread is held
//   rescan_empty_ms      the floor: the same Rescan of an empty table
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/ApplianceModel.h"
#include "app/frmMain.h"
#include "core/frmUdpClient.h"
#include "net/Arrival.h"
#include "net/Binding.h"
#include "protocol/MessageCatalogue.h"
#include "tests/support/RecordingSender.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUpdates = 200;
constexpr int kRepaints = 50;
constexpr int kMemoryRows = 50000;

std::string Response(int index) {
    char mac[18];
    std::snprintf(mac, sizeof mac, "02-1A-%02X-%02X-%02X-%02X", index >> 24 & 0xFF,
                  index >> 16 & 0xFF, index >> 8 & 0xFF, index & 0xFF);
    return protocol::BuildRequest("DISCOVER RESPONSE", {mac, "192.168.10.20", "Rack2-East", "27374",
                                                        "1", "255.255.255.0", "192.168.10.1"});
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

double Micros(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

class Bench {
public:
    Bench()
        : client_(
              std::make_unique<RecordingSender>(std::make_shared<RecordingSender::Log>()),
              [](const std::string&, const std::string&, bool, std::string&) { return false; },
              [](const std::string&) {}, [] { return std::nullopt; }),
          window_(client_, Settings()),
          list_(*window_.findChild<QTreeView*>(QStringLiteral("QBXlist"))) {
        window_.show();
        Settle();
    }

    // Rows 0..count-1 (scattered order), shown and painted.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            Deliver(Response(static_cast<int>(static_cast<long>(i) * 7919 % count)));
        }
        Settle();
        next_ = count;
    }

    double UpdateMicros() {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kUpdates; ++i) {
            Deliver(Response(next_++));
            window_.Appliances().FlushPendingRows();
            list_.viewport()->repaint();
        }
        return Micros(Clock::now() - start) / kUpdates;
    }

    double LayoutMicros() {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kRepaints; ++i) {
            list_.doItemsLayout();
        }
        return Micros(Clock::now() - start) / kRepaints;
    }

    double RepaintMicros() {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kRepaints; ++i) {
            list_.viewport()->repaint();
        }
        return Micros(Clock::now() - start) / kRepaints;
    }

    // The last row selected and scrolled to, then Rescan up to the end of the next repaint.
    double RescanMillis() {
        const int rows = window_.Appliances().rowCount();
        if (rows > 0) {
            list_.setCurrentIndex(list_.model()->index(rows - 1, 0));
            list_.scrollTo(list_.currentIndex());
        }
        Settle();
        const Clock::time_point start = Clock::now();
        window_.findChild<QAction*>(QStringLiteral("Rescan"))->trigger();
        Settle();
        return Micros(Clock::now() - start) / 1000;
    }

private:
    static TMain::Settings Settings() {
        TMain::Settings settings;
        settings.listenAddress = "127.0.0.1";
        settings.listenPort = 0;
        return settings;
    }

    void Deliver(const std::string& datagram) {
        window_.Scanned1UDPRead(datagram, net::Binding{}, net::Arrival{});
    }

    void Settle() {
        QCoreApplication::processEvents();
        list_.viewport()->repaint();
    }

    TdmUDPClient client_;
    TMain window_;
    QTreeView& list_;
    int next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Bench bench;

    const long before = ResidentBytes();
    bench.Fill(kMemoryRows);
    std::printf("row_bytes %.0f\n", static_cast<double>(ResidentBytes() - before) / kMemoryRows);
    std::printf("row_text_bytes %zu\n",
                std::string("02-1A-00-00-00-0027374192.168.10.20255.255.255.0192.168.10.1"
                            "Rack2-EastYes")
                    .size());
    bench.RescanMillis();

    for (const int rows : {0, 1000, 10000, 50000}) {
        bench.Fill(rows);
        std::printf("layout_us_%d %.2f\n", rows, bench.LayoutMicros());
        std::printf("update_us_%d %.2f\n", rows, bench.UpdateMicros());
        std::printf("repaint_us_%d %.2f\n", rows, bench.RepaintMicros());
        if (rows == 0) {
            std::printf("rescan_empty_ms %.3f\n", bench.RescanMillis());
        } else if (rows == 50000) {
            std::printf("rescan_stall_ms %.3f\n", bench.RescanMillis());
        } else {
            bench.RescanMillis();
        }
    }
    return EXIT_SUCCESS;
}
