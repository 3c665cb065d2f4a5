#pragma once

#include <functional>

#include "core/UserQuestions.h"

class QWidget;
class TConfigureForm;
class TFactorySettingsForm;

// The operations' questions as the program's message boxes and modal dialogs over `window`.
class QtQuestions : public core::UserQuestions {
public:
    // Made at their first use; set before any question is asked.
    struct Dialogs {
        std::function<TConfigureForm&()> configure;
        std::function<TFactorySettingsForm&()> factorySettings;
    };

    explicit QtQuestions(QWidget* window) : window_(window) {}
    void SetDialogs(const Dialogs& dialogs) { dialogs_ = dialogs; }

    void Tell(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    bool Configure(std::string_view caption, const core::ApplianceSettings& appliance) override;
    void FactoryDefaults(const std::string& mac) override;

private:
    QWidget* window_;
    Dialogs dialogs_;
};
