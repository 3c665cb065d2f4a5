#include "app/ApplianceOperations.h"

#include <QDialog>
#include <utility>

#include "app/ApplianceModel.h"
#include "app/OperationTexts.h"
#include "core/frmUdpClient.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"

using Cell = ApplianceModel::Column;

ApplianceOperations::ApplianceOperations(TdmUDPClient& client, Context context)
    : client_(client), context_(std::move(context)) {}

std::optional<int> ApplianceOperations::SelectedRowOrComplain() {
    const std::optional<int> row = context_.selectedRow();
    if (!row) {
        dialogs::msgbox::ShowPlain(context_.window, QStringLiteral("Please select a Tolvarin QBX"));
    }
    return row;
}

void ApplianceOperations::Configure() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const auto cell = [this, row](Cell column) { return context_.appliances->Text(*row, column); };
    TConfigureForm& form = *dialogs_.configure;
    form.Fill(operation_texts::ConfigureCaption(cell(Cell::Mac), cell(Cell::ServerRef)),
              {cell(Cell::Mac), cell(Cell::ConfigIP), cell(Cell::ConfigMask),
               cell(Cell::ConfigPort), cell(Cell::Gateway), cell(Cell::ServerRef)});
    if (form.exec() == QDialog::Accepted) {
        context_.waitForResponse();
    }
}

void ApplianceOperations::Connect() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const ApplianceModel& appliances = *context_.appliances;
    const std::optional<QUrl> url = operation_texts::ConsoleUrl(
        appliances.Text(*row, Cell::ConfigIP), appliances.Text(*row, Cell::ConfigPort),
        appliances.Text(*row, Cell::SecureConfig));
    if (url) {
        context_.openUrl(*url);
    }
}

void ApplianceOperations::Reboot() {
    ConfirmAndSend(
        QStringLiteral("This will reboot Tolvarin QBX "),
        QStringLiteral("leading to a break in service of a minute or two on that device"),
        &TdmUDPClient::SendReboot);
}

void ApplianceOperations::PowerOff() {
    ConfirmAndSend(QStringLiteral("This will power off Tolvarin QBX "),
                   QStringLiteral("leading to a long-term break in service on that device"),
                   &TdmUDPClient::SendPowerOff);
}

void ApplianceOperations::ConfirmAndSend(const QString& action, const QString& consequence,
                                         void (TdmUDPClient::*send)(const std::string&)) {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    // A copy: replies handled while the box is open may move the rows.
    const std::string mac = context_.appliances->RowAt(*row)[Cell::Mac];
    const QString text = operation_texts::Confirmation(
        action, context_.appliances->Text(*row, Cell::Mac),
        context_.appliances->Text(*row, Cell::ServerRef), consequence);
    if (dialogs::msgbox::ConfirmWarning(context_.window, text)) {
        (client_.*send)(mac);
    }
}

void ApplianceOperations::FactoryDefaults() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    dialogs_.factorySettings->ExecFor(context_.appliances->RowAt(*row)[Cell::Mac]);
}
