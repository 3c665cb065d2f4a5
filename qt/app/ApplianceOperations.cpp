/*
 * Carries out the user's commands on the appliance selected in the table. Each public operation
 * first gets the row through SelectedRowOrComplain and returns at once when there is none.
 * Configure fills the configure dialog from the row's cells and, on acceptance, hands over to the
 * context's waitForResponse. Connect builds a console URL from the row and opens it. Reboot and
 * PowerOff share ConfirmAndSend, which asks for confirmation and then calls the given client
 * member with the row's MAC. SetDialogs must run before Configure or FactoryDefaults, since both
 * dereference the stored dialogs.
 */
#include "app/ApplianceOperations.h"

#include <QDialog>
#include <utility>

#include "app/ApplianceModel.h"
#include "core/OperationTexts.h"
#include "core/frmUdpClient.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "platform/Latin1.h"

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
    // The form's field values come from the model's Text accessor, while the caption below is
    // built from the row's raw byte strings and converted with FromBytes.
    const auto cell = [this, row](Cell column) { return context_.appliances->Text(*row, column); };
    const ApplianceModel::Row& cells = context_.appliances->RowAt(*row);
    TConfigureForm& form = *dialogs_.configure;
    form.Fill(platform::FromBytes(core::operation_texts::ConfigureCaption(cells[Cell::Mac],
                                                                          cells[Cell::ServerRef])),
              {cell(Cell::Mac), cell(Cell::ConfigIP), cell(Cell::ConfigMask),
               cell(Cell::ConfigPort), cell(Cell::Gateway), cell(Cell::ServerRef)});
    // waitForResponse runs only for an accepted dialog; a rejected or closed dialog returns
    // without waiting.
    if (form.exec() == QDialog::Accepted) {
        context_.waitForResponse();
    }
}

void ApplianceOperations::Connect() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const ApplianceModel::Row& cells = context_.appliances->RowAt(*row);
    // ConsoleUrl may yield no URL for the row's address, port and secure flag; then nothing opens
    // and no message is shown.
    const std::optional<std::string> url = core::operation_texts::ConsoleUrl(
        cells[Cell::ConfigIP], cells[Cell::ConfigPort], cells[Cell::SecureConfig]);
    if (url) {
        // StrictMode leaves a malformed text as an invalid QUrl instead of repairing it.
        context_.openUrl(QUrl(platform::FromBytes(*url), QUrl::StrictMode));
    }
}

void ApplianceOperations::Reboot() {
    // The client's reboot sender is passed as a member pointer, so the row lookup and the
    // confirmation are shared with PowerOff.
    ConfirmAndSend("This will reboot Tolvarin QBX ",
                   "leading to a break in service of a minute or two on that device",
                   &TdmUDPClient::SendReboot);
}

void ApplianceOperations::PowerOff() {
    ConfirmAndSend("This will power off Tolvarin QBX ",
                   "leading to a long-term break in service on that device",
                   &TdmUDPClient::SendPowerOff);
}

// `send` is called on client_ with the row's MAC, and only after the user confirms; without a
// selected row it is never called.
void ApplianceOperations::ConfirmAndSend(const char* action, const char* consequence,
                                         void (TdmUDPClient::*send)(const std::string&)) {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    // A copy: replies handled while the box is open may move the rows.
    const ApplianceModel::Row& cells = context_.appliances->RowAt(*row);
    const std::string mac = cells[Cell::Mac];
    const std::string text =
        core::operation_texts::Confirmation(action, mac, cells[Cell::ServerRef], consequence);
    // A refusal of the warning box sends nothing.
    if (dialogs::msgbox::ConfirmWarning(context_.window, platform::FromBytes(text))) {
        (client_.*send)(mac);
    }
}

void ApplianceOperations::FactoryDefaults() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    // Only the MAC is handed to the factory defaults dialog; unlike Configure, nothing here waits
    // for a response afterwards.
    dialogs_.factorySettings->ExecFor(context_.appliances->RowAt(*row)[Cell::Mac]);
}
