#pragma once

#include <functional>
#include <optional>
#include <string>

class TdmUDPClient;

namespace core {

class ApplianceList;
class UserQuestions;

// The five operations on the selected appliance. Without a selected row each one asks for one.
class ApplianceOperations {
public:
    struct Context {
        const ApplianceList* appliances = nullptr;
        // The selected row of `appliances`, if any.
        std::function<std::optional<int>()> selectedRow;
        UserQuestions* questions = nullptr;
        // Hands the web console's URL to the browser.
        std::function<void(const std::string&)> openUrl;
        // Runs after a configure request has gone out, until the answer or the time-out.
        std::function<void()> waitForResponse;
    };

    ApplianceOperations(TdmUDPClient& client, Context context);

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
};

}  // namespace core
