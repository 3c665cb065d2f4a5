// Pictures of the table's tools, with no network: the whole application in-process, listening on
// an ephemeral loopback port and sending nothing, fed a list of discovery replies. Writes
//   OUTPUT_DIR/table-filtered-sorted.png   filtered on "rack", sorted by IP address, descending
//   OUTPUT_DIR/export-dialog.png            Actions > Export... open over it, as proposed
//   OUTPUT_DIR/table-interfaces.png         unfiltered and wider: the Interface column, and the
//                                           mark of a MAC heard on two cards
//
//     app_table_shot OUTPUT_DIR        (QT_SCALE_FACTOR=2 for the 200 % pictures)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "app/Application.h"
#include "net/Arrival.h"
#include "net/Binding.h"
#include "protocol/MessageCatalogue.h"

namespace {

// The picture needs replies, not requests: whatever the window sends goes nowhere.
class DiscardingSender : public net::DatagramSender {
public:
    void Send(std::string_view /*text*/) override {}
    void SendOn(std::string_view /*text*/, unsigned /*interfaceIndex*/) override {}
};

const char* const kAppliances[][7] = {
    {"02-1A-2B-3C-4D-5E", "10.0.0.10", "Rack2-East", "27374", "1", "255.255.255.0", "10.0.0.1"},
    {"02-1A-2B-3C-4D-60", "10.0.0.9", "Rack2-West", "27374", "0", "255.255.255.0", "10.0.0.1"},
    {"02-00-5E-00-53-01", "10.0.0.23", "edge-3", "8080", "0", "255.255.255.128", "10.0.0.1"},
    {"00-50-56-C0-00-08", "10.0.1.4", "Lab bench", "27374", "0", "255.255.0.0", "10.0.0.1"},
    {"02-00-5E-00-53-0A", "192.168.7.2", "rack7-north", "443", "1", "255.255.255.0", ""},
    {"02-00-5E-00-53-0B", "10.0.0.100", "Rack1-South", "27374", "1", "255.255.255.0", "10.0.0.1"},
};

// The cards the replies arrive on: the 192.168.7.x appliance behind the second one.
const net::NetworkInterface kWired{2, "enp3s0", "10.0.0.5"};
const net::NetworkInterface kSecond{3, "enx00e04c68", "192.168.7.1"};

net::Arrival ArrivalOf(const char* const appliance[7]) {
    const bool second = std::string_view(appliance[1]).starts_with("192.168.");
    return {appliance[1], 27374, second ? kSecond : kWired};
}

bool Save(QWidget& widget, const QString& path) {
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "app_table_shot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_table_shot OUTPUT_DIR\n");
        return EXIT_FAILURE;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    MainWindowSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.listenPort = 0;
    Application application(std::make_unique<DiscardingSender>(), settings);
    application.Start();
    TMain& window = application.Main();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "app_table_shot: the main window was not shown\n");
        return EXIT_FAILURE;
    }
    const auto reply = [&window](const char* const a[7], const net::Arrival& arrival) {
        window.Scanned1UDPRead(
            protocol::BuildRequest("DISCOVER RESPONSE", {a[0], a[1], a[2], a[3], a[4], a[5], a[6]}),
            net::Binding{}, arrival);
    };
    for (const auto& a : kAppliances) {
        reply(a, ArrivalOf(a));
    }
    // The first one answers on the second card as well.
    reply(kAppliances[0], {kAppliances[0][1], 27374, kSecond});
    reply(kAppliances[0], ArrivalOf(kAppliances[0]));
    auto& list = *window.findChild<QTreeView*>(QStringLiteral("QBXlist"));
    list.sortByColumn(2, Qt::DescendingOrder);
    window.findChild<QAction*>(QStringLiteral("Find"))->trigger();
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("FilterField")), "rack");
    list.setCurrentIndex(list.model()->index(1, 0));
    QTest::qWait(300);
    if (!Save(window, output.filePath(QStringLiteral("table-filtered-sorted.png")))) {
        return EXIT_FAILURE;
    }

    window.findChild<QLineEdit*>(QStringLiteral("FilterField"))->clear();
    list.sortByColumn(-1, Qt::AscendingOrder);
    list.setCurrentIndex(list.model()->index(0, 0));
    window.resize(900, 375);
    QTest::qWait(300);
    if (!Save(window, output.filePath(QStringLiteral("table-interfaces.png")))) {
        return EXIT_FAILURE;
    }
    window.resize(659, 375);

    bool saved = false;
    QTimer::singleShot(500, &window, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            QTest::qWait(300);  // the dialog as it opens, with the name it proposes
            saved = Save(*dialog, output.filePath(QStringLiteral("export-dialog.png")));
            dialog->reject();
        }
    });
    window.findChild<QAction*>(QStringLiteral("Export"))->trigger();
    return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
