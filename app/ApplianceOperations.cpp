// The five operations on the selected appliance.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/OperationTexts.h"
#include "app/ScopeExit.h"
#include "app/frmMain.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "platform/Latin1.h"
#include "protocol/frmUdpClient.h"

namespace {

using Cell = ApplianceTable::SubItem;

QString CellText(const QTreeWidgetItem& row, Cell cell) {
    return ApplianceTable::Cell(row, cell);
}

}  // namespace

QTreeWidgetItem* TMain::SelectedRowOrComplain() {
    QTreeWidgetItem* row = table_->Selected();
    if (row == nullptr) {
        msgbox::ShowPlain(this, QStringLiteral("Please select a Tolvarin QBX"));
    }
    return row;
}

void TMain::ConfigureExecute() {
    const QTreeWidgetItem* row = SelectedRowOrComplain();
    if (row == nullptr) {
        return;
    }
    TConfigureForm& form = *dialogs_.ConfigureForm;
    const QString mac = ApplianceTable::Caption(*row);
    form.EditMac->setText(mac);
    form.EditIP->setText(CellText(*row, Cell::ConfigIP));
    form.EditMask->setText(CellText(*row, Cell::ConfigMask));
    form.EditConfigPort->setText(CellText(*row, Cell::ConfigPort));
    form.EditGateway->setText(CellText(*row, Cell::Gateway));
    form.EditServerRef->setText(CellText(*row, Cell::ServerRef));
    form.setWindowTitle(operation_texts::ConfigureCaption(mac, CellText(*row, Cell::ServerRef)));
    if (form.exec() != QDialog::Accepted) {
        return;
    }
    WaitForResponse();
}

// Runs the event loop until Timer1 stops: by any recognised reply, or by its own time-out.
void TMain::WaitForResponse() {
    SetStatusText(QStringLiteral("Waiting for response ..."));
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
    waitLoops_.push_back(&loop);
    const ScopeExit forget([this] { waitLoops_.pop_back(); });
    Timer1->start();
    loop.exec();
}

void TMain::ConnectExecute() {
    const QTreeWidgetItem* row = SelectedRowOrComplain();
    if (row == nullptr) {
        return;
    }
    const std::optional<QUrl> url = operation_texts::ConsoleUrl(CellText(*row, Cell::ConfigIP),
                                                                CellText(*row, Cell::ConfigPort),
                                                                CellText(*row, Cell::SecureConfig));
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

void TMain::ConfirmAndSend(const QString& action, const QString& consequence,
                           void (TdmUDPClient::*send)(const std::string&)) {
    const QTreeWidgetItem* row = SelectedRowOrComplain();
    if (row == nullptr) {
        return;
    }
    const QString mac = ApplianceTable::Caption(*row);
    const QString text =
        operation_texts::Confirmation(action, mac, CellText(*row, Cell::ServerRef), consequence);
    if (msgbox::ConfirmWarning(this, text)) {
        (client_.*send)(platform::ToBytes(mac));
    }
}

void TMain::FactoryDefaultsExecute() {
    const QTreeWidgetItem* row = SelectedRowOrComplain();
    if (row == nullptr) {
        return;
    }
    TFactorySettingsForm& form = *dialogs_.FactorySettingsForm;
    form.TargetMac = platform::ToBytes(ApplianceTable::Caption(*row));
    form.exec();
}
