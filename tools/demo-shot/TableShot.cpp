// Pictures of the table's tools, with no network: the whole application in-process, listening on
// an ephemeral loopback port and sending nothing, fed a list of discovery replies. Writes
//   OUTPUT_DIR/table-filtered-sorted.png   filtered on "rack", sorted by IP address, descending
//   OUTPUT_DIR/export-dialog.png            Actions > Export... open over it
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
    for (const auto& a : kAppliances) {
        window.Scanned1UDPRead(
            protocol::BuildRequest("DISCOVER RESPONSE", {a[0], a[1], a[2], a[3], a[4], a[5], a[6]}),
            net::Binding{}, net::Arrival{});
    }
    auto& list = *window.findChild<QTreeView*>(QStringLiteral("QBXlist"));
    list.sortByColumn(2, Qt::DescendingOrder);
    window.findChild<QAction*>(QStringLiteral("Find"))->trigger();
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("FilterField")), "rack");
    list.setCurrentIndex(list.model()->index(1, 0));
    QTest::qWait(300);
    if (!Save(window, output.filePath(QStringLiteral("table-filtered-sorted.png")))) {
        return EXIT_FAILURE;
    }

    bool saved = false;
    QTimer::singleShot(500, &window, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(QDir::home().filePath(QStringLiteral("appliances.csv")));
            QTest::qWait(300);
            saved = Save(*dialog, output.filePath(QStringLiteral("export-dialog.png")));
            dialog->reject();
        }
    });
    window.findChild<QAction*>(QStringLiteral("Export"))->trigger();
    return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
