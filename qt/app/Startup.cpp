#include "app/Startup.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "app/AppIcon.h"
#include "app/Application.h"
#include "core/ApplicationTitle.h"
#include "dialogs/ContrastLook.h"
#include "dialogs/ErrorGuard.h"
#include "net/UdpSender.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

namespace {

// The last safety net: every handler is guarded already, so an error reaching here escaped a
// path we did not foresee; it is shown like any other and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        RunGuarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

// The window a second start asks for: restored from minimised or maximised, then in front.
void BringForward(QWidget& window) {
    window.showNormal();
    window.raise();
    window.activateWindow();
}

}  // namespace

int RunApplication(int& argc, char** argv) {
    GuardedApplication qtApplication(argc, argv);
    std::unique_ptr<Application> application;

    platform::SingleInstance instance(QStringLiteral("Nemriscope"));
    if (!instance.TryBecomeFirst([&application] {
            if (application != nullptr) {
                BringForward(application->Main());
            }
        })) {
        instance.ActivatePreviousInstance();
        return EXIT_SUCCESS;
    }
    QApplication::setApplicationName(QString::fromLatin1(core::kApplicationTitle));
    // The desktop entry names the icon for Wayland compositors; X11 takes the window's own.
    QApplication::setDesktopFileName(QString::fromLatin1(app_icon::kId));
    QApplication::setWindowIcon(app_icon::Icon());
    QApplication::setPalette(dialogs::ContrastPalette(QApplication::palette()));

    RunGuarded(nullptr, [&application] {
        application =
            std::make_unique<Application>(std::make_unique<net::UdpSender>(), TMain::Settings());
    });
    if (application == nullptr) {
        return EXIT_FAILURE;
    }
    // A signal ends the program as closing its window does: listener stopped, passwords wiped,
    // lock released. Before the event loop runs, while a start-up error box is open, there is no
    // loop yet for the close to end: the box is closed and the loop is never entered.
    bool signalled = false;
    const platform::TerminationSignals terminationSignals([&application, &signalled] {
        signalled = true;
        application->Main().close();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    application->Start();
    const int result = signalled ? EXIT_SUCCESS : QApplication::exec();
    application.reset();
    return result;
}
