#pragma once

#include <windows.h>

#include "core/UserQuestions.h"

class TConfigureForm;
class TFactorySettingsForm;

namespace win {

// What the operations ask and tell, as message boxes and the program's dialogs over `owner`.
class Win32Questions : public core::UserQuestions {
public:
    Win32Questions(HWND owner, TConfigureForm& configure, TFactorySettingsForm& factorySettings)
        : owner_(owner), configure_(configure), factorySettings_(factorySettings) {}

    void Tell(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    bool Configure(std::string_view caption, const core::ApplianceSettings& appliance) override;
    void FactoryDefaults(const std::string& mac) override;

private:
    HWND owner_;
    TConfigureForm& configure_;
    TFactorySettingsForm& factorySettings_;
};

}  // namespace win
