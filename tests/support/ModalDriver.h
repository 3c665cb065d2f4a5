#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/QtPrinters.h"

// One message box as it was shown.
struct ShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Drives real modal dialogs and message boxes. Arm handlers first, then call the code that opens
// the modal: each handler, in arming order, takes the next modal widget that shows
// (QApplication::activeModalWidget(), polled every 5 ms) and that no earlier handler took while
// it stayed shown, so a reused dialog shown again is new. A handler may itself open further
// modals (click Apply, which shows a message box): the next handler answers those from inside.
// Handlers that have not run when the driver is destroyed are disarmed.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Records the next modal, which must be a QMessageBox, and clicks `button` on it.
    void answerNextBox(QMessageBox::StandardButton button);

    // Runs `action` on the next modal widget (recorded too when it is a message box).
    void onNextModal(std::function<void(QWidget*)> action);

    // Processes events until every armed handler has run. False on time-out; the handlers that
    // have not run are then disarmed.
    bool waitUntilDone(int timeoutMs = 5000);

    // Every message box seen, in order.
    std::vector<ShownBox> boxes;

private:
    struct Handler;
    void arm(std::function<void(QWidget*)> action);
    void poll(Handler& handler);
    bool isTaken(const QWidget* modal) const;
    void disarmAll();

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::size_t nextToRun_ = 0;
    std::size_t finished_ = 0;
    std::vector<QPointer<QWidget>> taken_;  // handled and not hidden since
    std::unique_ptr<QObject> hideWatcher_;
};
