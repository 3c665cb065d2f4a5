#pragma once

#include <string>
#include <string_view>

// What the operations ask and tell the user, each front-end in its own way.
namespace core {

// An appliance's address settings as its row shows them, for the configure form.
struct ApplianceSettings {
    std::string mac;
    std::string ip;
    std::string mask;
    std::string configPort;
    std::string gateway;
    std::string serverRef;
};

class UserQuestions {
public:
    virtual ~UserQuestions() = default;
    // A message with OK alone (a missing selection).
    virtual void Tell(std::string_view text) = 0;
    // A warning with OK and Cancel; true for OK.
    virtual bool Confirm(std::string_view text) = 0;
    // The configure form with the appliance's settings under `caption`; true once it has sent a
    // configure request.
    virtual bool Configure(std::string_view caption, const ApplianceSettings& appliance) = 0;
    // The factory-defaults choice for `mac`, which sends the reset chosen, if any.
    virtual void FactoryDefaults(const std::string& mac) = 0;
};

}  // namespace core
