#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "platform/OpenUrl.h"

class ApplianceModel;
class QWidget;
class TConfigureForm;
class TFactorySettingsForm;
class TdmUDPClient;

// The five operations on the selected appliance. Without a selected row each one asks for one.
class ApplianceOperations {
public:
    struct Context {
        QWidget* window = nullptr;  // parent of the message boxes
        const ApplianceModel* appliances = nullptr;
        std::function<std::optional<int>()> selectedRow;
        platform::UrlOpener openUrl;
        // Runs after a configure request has gone out, until the answer or the time-out.
        std::function<void()> waitForResponse;
    };
    // Created after the operations; set before any operation runs.
    struct Dialogs {
        TConfigureForm* configure = nullptr;
        TFactorySettingsForm* factorySettings = nullptr;
    };

    ApplianceOperations(TdmUDPClient& client, Context context);

    void SetDialogs(const Dialogs& dialogs) { dialogs_ = dialogs; }

    void Configure();
    void Connect();
    void Reboot();
    void PowerOff();
    void FactoryDefaults();

private:
    // The selected row, or none after telling the user to select one.
    std::optional<int> SelectedRowOrComplain();
    void ConfirmAndSend(const char* action, const char* consequence,
                        void (TdmUDPClient::*send)(const std::string&));

    TdmUDPClient& client_;
    Context context_;
    Dialogs dialogs_;
};
