/*
 * Records every question the core asks in the public vectors, in call order. Confirm and Configure
 * answer with the preset flags; Tell and FactoryDefaults only record.
 */
#pragma once

#include <string>
#include <vector>

#include "core/UserQuestions.h"

// The operations' questions answered from fields set beforehand; every question asked is kept.
class FakeQuestions : public core::UserQuestions {
public:
    void Tell(std::string_view text) override { told.emplace_back(text); }
    bool Confirm(std::string_view text) override {
        confirmations.emplace_back(text);
        return confirm;
    }
    bool Configure(std::string_view caption, const core::ApplianceSettings& appliance) override {
        configureCaptions.emplace_back(caption);
        configured.push_back(appliance);
        return configureSends;
    }
    void FactoryDefaults(const std::string& mac) override { factoryDefaults.push_back(mac); }

    // Both flags default to true, so a test that sets nothing confirms everything and lets every
    // Configure send.
    bool confirm = true;
    bool configureSends = true;
    std::vector<std::string> told;
    std::vector<std::string> confirmations;
    std::vector<std::string> configureCaptions;
    std::vector<core::ApplianceSettings> configured;
    std::vector<std::string> factoryDefaults;
};
