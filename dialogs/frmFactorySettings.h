#pragma once

#include <QDialog>
#include <string>

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class TdmUDPClient;

// The warning dialog of Factory Defaults: Confirm sends the chosen kind of reset to TargetMac.
// The choice stays from one showing to the next.
class TFactorySettingsForm : public QDialog {
    Q_OBJECT

public:
    explicit TFactorySettingsForm(TdmUDPClient& client, QWidget* parent = nullptr);

    std::string TargetMac;  // set by the caller before exec()

    QRadioButton* KeepSettingsButton;
    QRadioButton* OriginalSettingsButton;
    QPushButton* ButtonConfirm;
    QPushButton* ButtonCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ButtonConfirmClick();

    TdmUDPClient& client_;
    QButtonGroup* options_;
};
