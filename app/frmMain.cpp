/*
 * Builds the main window and holds its handlers for the list, rescanning and the response timer.
 * The constructor creates the timer, then the actions, menus, toolbar, list and status bar,
 * connects them, and only then creates and activates the UDP listener. Deliveries are posted
 * through QtPoster, so Scanned1UDPRead runs later on this window's event loop. StopTimer1 is the
 * single end of a Configure wait: it stops Timer1 and quits every loop in waitLoops_, whichever
 * comes first, a reply or the time-out.
 */
#include "app/frmMain.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

#include "app/ApplianceModel.h"
#include "app/QtPoster.h"
#include "dialogs/DialogLook.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmAbout.h"
#include "net/UdpListener.h"
#include "platform/ApplicationTitle.h"
#include "platform/PowerOffOption.h"
#include "protocol/frmUdpClient.h"

TMain::TMain(TdmUDPClient& client, Settings settings)
    : client_(client), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    dialogs::ApplyDialogFont(*this);
    resize(659, 375);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(settings_.responseTimeout);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateList();
    CreateStatusBar();
    ConnectHandlers();

    // Created after the widgets, with its handler bound to this window; the listener does not yet
    // receive anything before Activate.
    Scanned1_ = std::make_unique<net::UdpListener>(
        QtPoster(*this),
        [this](std::string_view datagram, const net::Binding& binding) {
            Scanned1UDPRead(datagram, binding);
        },
        settings_.listenAddress, settings_.listenPort);
    FormCreate();
}

TMain::~TMain() {
    FormDestroy();
}

void TMain::FormCreate() {
    // An activation failure is shown by RunGuarded and the constructor still completes.
    RunGuarded(this, [this] { Scanned1_->Activate(); });
}

void TMain::FormDestroy() {
    Scanned1_->Deactivate();
}

void TMain::SetDialogs(const Dialogs& dialogs) {
    dialogs_ = dialogs;
}

void TMain::ReadRegistryOptions() {
    // This sets only visibility. Enabling follows the selection and the wait state.
    powerOffOption_ = platform::ReadPowerOffOption();
    PowerOff->setVisible(powerOffOption_);
    FactoryDefaults->setVisible(powerOffOption_);
}

void TMain::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
}

QString TMain::StatusText() const {
    return statusPanel_->text();
}

void TMain::QBXlistSelectItem() {
    // The per-appliance actions are enabled exactly when a row is selected.
    const bool selected = SelectedRow().has_value();
    for (QAction* action : {Connect, Configure, Reboot, PowerOff, FactoryDefaults}) {
        action->setEnabled(selected);
    }
}

// Reboot keeps its state: Rescan and the Configure wait leave it alone.
void TMain::SetWaitActionsEnabled(bool enabled) {
    for (QAction* action : {Connect, Configure, PowerOff, FactoryDefaults}) {
        action->setEnabled(enabled);
    }
}

void TMain::RescanExecute() {
    // Selection and current row go first, so that the reset moves nothing in the view.
    QBXlist->selectionModel()->clear();
    // The list is emptied before the new discovery, so replies refill it from scratch. With the
    // selection cleared, the four actions stay off until a row is selected again.
    appliances_->Clear();
    client_.SendDiscover();
    SetWaitActionsEnabled(false);
}

void TMain::PopupMenu1Popup() {
    if (const std::optional<int> row = SelectedRow()) {
        QBXlist->selectionModel()->select(appliances_->index(*row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TMain::AboutExecute() {
    dialogs_.AboutForm->ShowAbout();
}

void TMain::ExitExecute() {
    close();
}

void TMain::StopTimer1() {
    Timer1->stop();
    for (QEventLoop* loop : waitLoops_) {
        loop->quit();
    }
}

void TMain::Timer1Timer() {
    // Stopped before the warning. A QTimer repeats, so it would otherwise fire again while the box
    // is open.
    StopTimer1();
    msgbox::ShowWarning(this, QStringLiteral("No response received from appliance"));
}

// A double-click anywhere on the list, on a row or not, runs Connect.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QBXlist->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded(this, [this] { ConnectExecute(); });
    }
    // The double-click is not consumed; the base class still sees every event.
    return QMainWindow::eventFilter(watched, event);
}
