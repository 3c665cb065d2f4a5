#pragma once

#include <QWidget>
#include <optional>

#include "core/VersionInfo.h"

class QLabel;
class QPushButton;

// The non-modal About window: picture, name, version and copyright line, read once at creation.
// Closing it only hides it.
class TAboutForm : public QWidget {
    Q_OBJECT

public:
    explicit TAboutForm(std::optional<core::VersionInfo> info = core::OwnVersionInfo(),
                        QWidget* parent = nullptr);

    // The Copyright label's text after creation.
    QString CopyrightText() const;
    // What that label reads for `info`, also before any About box exists: the main window's
    // status bar shows it from start-up on.
    static QString CopyrightLine(const std::optional<core::VersionInfo>& info);

    // Shows the window, or brings it to the front when it is already visible.
    void ShowAbout();

    QLabel* Version;
    QLabel* Copyright;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Picture_;

    void FormCreate(const std::optional<core::VersionInfo>& info);
    void Button1Click();
};
