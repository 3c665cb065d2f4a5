#pragma once

#include <QString>

#include "core/Settings.h"

// The core's settings in QSettings of the user's scope, under an organization and an application
// name; each call opens them afresh, so that every instance sees the others' changes.
class QtSettings : public core::Settings {
public:
    explicit QtSettings(QString organization, QString application = {});

    std::vector<std::string> TextList(std::string_view key) const override;
    void SetTextList(std::string_view key, const std::vector<std::string>& values) override;
    std::string Text(std::string_view key) const override;
    void SetText(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;

private:
    QString organization_;
    QString application_;
};
