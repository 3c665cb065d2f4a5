// The main of every GUI test executable: an offscreen QApplication pinned to 96 dpi, scale 1 and
// the C locale, so that pixel geometry, fonts and text order are the same on every machine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A modal that nobody answers would hang the run; after this long it is closed and the test fails.
constexpr int kModalWatchdogMs = 20000;

class WindowJanitor : public testing::EmptyTestEventListener {
public:
    WindowJanitor() {
        watchdog_.setInterval(kModalWatchdogMs);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { DismissStuckModal(); });
    }

    void OnTestStart(const testing::TestInfo&) override { watchdog_.start(); }

    // Later tests must not see this test's windows.
    void OnTestEnd(const testing::TestInfo&) override {
        watchdog_.stop();
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            windows.append(window);
        }
        for (const QPointer<QWidget>& window : windows) {
            if (QWidget* w = window.data(); w != nullptr && w->isVisible()) {
                w->close();
            }
            // close() may have been refused, or may have deleted the window.
            if (QWidget* w = window.data(); w != nullptr && w->isVisible()) {
                w->hide();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private:
    static void DismissStuckModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        ADD_FAILURE() << "a modal \"" << modal->windowTitle().toStdString()
                      << "\" was left unanswered";
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }

    QTimer watchdog_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    auto* janitor = new WindowJanitor;
    listeners.Append(janitor);
    const int result = RUN_ALL_TESTS();
    // Its timer must go before the application does.
    delete listeners.Release(janitor);
    return result;
}
