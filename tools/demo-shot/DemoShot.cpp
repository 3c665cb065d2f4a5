// The demo's camera: runs the whole application in-process (in the lab's namespace b), presses
// Rescan once the window is up, waits for the expected number of appliances, selects the first
// row whose console is secure and saves a picture of the main window.
//
//     app_demo_shot OUTPUT.png APPLIANCES
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "app/ApplianceModel.h"
#include "app/Application.h"
#include "net/UdpSender.h"

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_demo_shot OUTPUT.png APPLIANCES\n");
        return EXIT_FAILURE;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const int expected = std::atoi(argv[2]);

    Application application(std::make_unique<net::UdpSender>(), MainWindowSettings());
    application.Start();
    TMain& window = application.Main();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "app_demo_shot: the main window was not shown\n");
        return EXIT_FAILURE;
    }
    QTest::qWait(300);
    window.findChild<QAction*>(QStringLiteral("Rescan"))->trigger();
    const ApplianceModel& model = window.Appliances();
    if (!QTest::qWaitFor([&] { return model.rowCount() >= expected; }, 10000)) {
        std::fprintf(stderr, "app_demo_shot: %d of %d appliances answered\n", model.rowCount(),
                     expected);
        return EXIT_FAILURE;
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.Text(row, ApplianceModel::SecureConfig) == QStringLiteral("Yes")) {
            auto* list = window.findChild<QTreeView*>(QStringLiteral("QBXlist"));
            const auto* table = qobject_cast<const QAbstractProxyModel*>(list->model());
            list->setCurrentIndex(table->mapFromSource(model.index(row, 0)));
            break;
        }
    }
    QTest::qWait(300);
    if (!window.grab().save(output)) {
        std::fprintf(stderr, "app_demo_shot: cannot write %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    std::printf("%s\n", argv[1]);
    return EXIT_SUCCESS;
}
