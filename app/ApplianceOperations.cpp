// The five operations on the selected appliance.
#include <QApplication>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

#include "app/ApplianceModel.h"
#include "app/OperationTexts.h"
#include "app/ScopeExit.h"
#include "app/frmMain.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "platform/Latin1.h"
#include "protocol/frmUdpClient.h"

using Cell = ApplianceModel::Column;

// The first fully selected row of the list's selection model. Every operation below reads
// appliances_ at that row number.
std::optional<int> TMain::SelectedRow() const {
    const QModelIndexList rows = QBXlist->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row());
}

std::optional<int> TMain::SelectedRowOrComplain() {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        msgbox::ShowPlain(this, QStringLiteral("Please select a Tolvarin QBX"));
    }
    return row;
}

void TMain::ConfigureExecute() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    // SetDialogs must have supplied the forms before any operation runs, because this dereferences
    // the pointer unchecked.
    TConfigureForm& form = *dialogs_.ConfigureForm;
    const QString mac = appliances_->Text(*row, Cell::Mac);
    form.EditMac->setText(mac);
    form.EditIP->setText(appliances_->Text(*row, Cell::ConfigIP));
    form.EditMask->setText(appliances_->Text(*row, Cell::ConfigMask));
    form.EditConfigPort->setText(appliances_->Text(*row, Cell::ConfigPort));
    form.EditGateway->setText(appliances_->Text(*row, Cell::Gateway));
    form.EditServerRef->setText(appliances_->Text(*row, Cell::ServerRef));
    form.setWindowTitle(
        operation_texts::ConfigureCaption(mac, appliances_->Text(*row, Cell::ServerRef)));
    // Only an accepted dialog is followed by the wait for a reply. Cancelling leaves at once.
    if (form.exec() != QDialog::Accepted) {
        return;
    }
    WaitForResponse();
}

// Runs the event loop until Timer1 stops: by any recognised reply, or by its own time-out.
void TMain::WaitForResponse() {
    SetStatusText(QStringLiteral("Waiting for response ..."));
    // The guards are destroyed in reverse order. On leaving, the loop is forgotten first, then
    // actions and cursor are restored, and last the timer is stopped and the status cleared.
    const ScopeExit clearStatus([this] {
        StopTimer1();
        SetStatusText(QString());
    });
    SetWaitActionsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeExit restore([this] {
        SetWaitActionsEnabled(true);
        QApplication::restoreOverrideCursor();
    });

    QEventLoop loop;
    // Registered before the timer starts. StopTimer1, whether it is called by a reply or by the
    // time-out, then quits this loop together with every other loop in the stack.
    waitLoops_.push_back(&loop);
    const ScopeExit forget([this] { waitLoops_.pop_back(); });
    // Its interval is settings_.responseTimeout, which is 10000 ms by default.
    Timer1->start();
    loop.exec();
}

void TMain::ConnectExecute() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const std::optional<QUrl> url = operation_texts::ConsoleUrl(
        appliances_->Text(*row, Cell::ConfigIP), appliances_->Text(*row, Cell::ConfigPort),
        appliances_->Text(*row, Cell::SecureConfig));
    // When ConsoleUrl gives no URL, nothing opens and no message is shown.
    if (url) {
        settings_.openUrl(*url);
    }
}

void TMain::RebootExecute() {
    ConfirmAndSend(
        QStringLiteral("This will reboot Tolvarin QBX "),
        QStringLiteral("leading to a break in service of a minute or two on that device"),
        &TdmUDPClient::SendReboot);
}

void TMain::PowerOffExecute() {
    ConfirmAndSend(QStringLiteral("This will power off Tolvarin QBX "),
                   QStringLiteral("leading to a long-term break in service on that device"),
                   &TdmUDPClient::SendPowerOff);
}

// Shared by Reboot and PowerOff. The member pointer picks which request goes to client_, and it
// goes only after the warning is confirmed.
void TMain::ConfirmAndSend(const QString& action, const QString& consequence,
                           void (TdmUDPClient::*send)(const std::string&)) {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const QString mac = appliances_->Text(*row, Cell::Mac);
    const QString text = operation_texts::Confirmation(
        action, mac, appliances_->Text(*row, Cell::ServerRef), consequence);
    if (msgbox::ConfirmWarning(this, text)) {
        (client_.*send)(platform::ToBytes(mac));
    }
}

void TMain::FactoryDefaultsExecute() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    TFactorySettingsForm& form = *dialogs_.FactorySettingsForm;
    // Set before exec so that the form acts on the selected appliance's MAC, as bytes. The
    // dialog's result is not used here.
    form.TargetMac = platform::ToBytes(appliances_->Text(*row, Cell::Mac));
    form.exec();
}
