// The floor for start-up time and memory: a bare Qt main window of the tool's size. Right after
// its first paint it broadcasts one discovery request, as the tool does at start-up, then idles
// until it is ended. bench_startup runs it in the lab's namespace b.
//
//     bench_bare_window [--text]
//
// --text shows one line of text in it, the least any window with words costs: fonts loaded.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "bench/Discovery.h"
#include "bench/LabNamespace.h"

namespace {

class BareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (announced_) {
            return;
        }
        announced_ = true;
        try {
            bench::BroadcastDiscovery();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_bare_window: %s\n", error.what());
            QCoreApplication::exit(EXIT_FAILURE);
        }
    }

private:
    bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        bench::RequireLabNamespace('b');
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_bare_window: %s\n", error.what());
        return EXIT_FAILURE;
    }
    QApplication qtApplication(argc, argv);
    BareWindow window;
    window.resize(659, 375);
    if (argc == 2 && std::strcmp(argv[1], "--text") == 0) {
        window.setCentralWidget(new QLabel(QStringLiteral("MAC Address")));
    }
    window.show();
    return QApplication::exec();
}
