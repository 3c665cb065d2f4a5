#pragma once

#include <string>

#include "dialogs/FixedDialog.h"

class QPushButton;
class QRadioButton;
class TdmUDPClient;

// The warning dialog of Factory Defaults: Confirm sends the chosen kind of reset to the MAC it
// was opened for. The choice stays from one showing to the next.
class TFactorySettingsForm : public dialogs::FixedDialog {
    Q_OBJECT

public:
    explicit TFactorySettingsForm(TdmUDPClient& client, QWidget* parent = nullptr);

    // Shows the dialog modally for the appliance `mac`; the dialog's result.
    int ExecFor(const std::string& mac);
    const std::string& TargetMac() const { return targetMac_; }

    QRadioButton* KeepSettingsButton;
    QRadioButton* OriginalSettingsButton;
    QPushButton* ButtonConfirm;
    QPushButton* ButtonCancel;

private:
    void ButtonConfirmClick();

    TdmUDPClient& client_;
    std::string targetMac_;
};
