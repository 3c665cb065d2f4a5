/*
 * Carries out the five operations on the appliance in the list's selected row. Each one first asks
 * the context for the selected row and, when there is none, tells the user to select one and
 * stops. Configure hands the row's cells to the configure question and waits for an answer only
 * when the request went out. Reboot and Power Off share one confirm-then-send step that calls the
 * chosen client method with the MAC, and Factory Defaults passes the MAC on.
 */
#include "core/ApplianceOperations.h"

#include <utility>

#include "core/ApplianceList.h"
#include "core/OperationTexts.h"
#include "core/UserQuestions.h"
#include "core/frmUdpClient.h"

namespace core {

ApplianceOperations::ApplianceOperations(TdmUDPClient& client, Context context)
    : client_(client), context_(std::move(context)) {}

std::optional<int> ApplianceOperations::SelectedRowOrComplain() {
    const std::optional<int> row = context_.selectedRow();
    if (!row) {
        context_.questions->Tell("Please select a Tolvarin QBX");
    }
    return row;
}

void ApplianceOperations::Configure() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const ApplianceRow& cells = context_.appliances->RowAt(*row);
    // The fields go in the form's order (MAC, IP, mask, port, gateway, ServerRef), not in column
    // order.
    const bool sent = context_.questions->Configure(
        operation_texts::ConfigureCaption(cells[Mac], cells[ServerRef]),
        {cells[Mac], cells[ConfigIP], cells[ConfigMask], cells[ConfigPort], cells[Gateway],
         cells[ServerRef]});
    if (sent) {
        context_.waitForResponse();
    }
}

void ApplianceOperations::Connect() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const ApplianceRow& cells = context_.appliances->RowAt(*row);
    // Nothing opens when ConsoleUrl finds no URL, as for a port outside 1 to 65535 in plain digits
    // or an address a URL would rewrite.
    if (const std::optional<std::string> url =
            operation_texts::ConsoleUrl(cells[ConfigIP], cells[ConfigPort], cells[SecureConfig])) {
        context_.openUrl(*url);
    }
}

void ApplianceOperations::Reboot() {
    ConfirmAndSend("This will reboot Tolvarin QBX ",
                   "leading to a break in service of a minute or two on that device",
                   &TdmUDPClient::SendReboot);
}

void ApplianceOperations::PowerOff() {
    ConfirmAndSend("This will power off Tolvarin QBX ",
                   "leading to a long-term break in service on that device",
                   &TdmUDPClient::SendPowerOff);
}

// `send` is a client member taking the MAC, called only after the user confirms.
void ApplianceOperations::ConfirmAndSend(const char* action, const char* consequence,
                                         void (TdmUDPClient::*send)(const std::string&)) {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    const ApplianceRow& cells = context_.appliances->RowAt(*row);
    // A copy: replies handled while the box is open may move the rows.
    const std::string mac = cells[Mac];
    if (context_.questions->Confirm(
            operation_texts::Confirmation(action, mac, cells[ServerRef], consequence))) {
        (client_.*send)(mac);
    }
}

void ApplianceOperations::FactoryDefaults() {
    const std::optional<int> row = SelectedRowOrComplain();
    if (!row) {
        return;
    }
    context_.questions->FactoryDefaults(context_.appliances->RowAt(*row)[Mac]);
}

}  // namespace core
