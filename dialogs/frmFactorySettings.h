#pragma once

#include <string>

#include "dialogs/FixedDialog.h"

class QPushButton;
class QRadioButton;
class TdmUDPClient;

// The warning dialog of Factory Defaults: Confirm sends the chosen kind of reset to TargetMac.
// The choice stays from one showing to the next.
class TFactorySettingsForm : public FixedDialog {
    Q_OBJECT

public:
    explicit TFactorySettingsForm(TdmUDPClient& client, QWidget* parent = nullptr);

    std::string TargetMac;  // set by the caller before exec()

    QRadioButton* KeepSettingsButton;
    QRadioButton* OriginalSettingsButton;
    QPushButton* ButtonConfirm;
    QPushButton* ButtonCancel;

private:
    void ButtonConfirmClick();

    TdmUDPClient& client_;
};
