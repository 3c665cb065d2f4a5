/*
 * Builds the factory-defaults warning dialog: a wrapped warning, two exclusive radio options, and
 * Confirm and Cancel buttons, neither of which answers Enter. ExecFor records the target MAC and
 * runs the dialog modally. Confirm sends the reset that matches the checked option through the
 * client, or asks for a choice when neither is checked. In all three cases the dialog closes as
 * Accepted; Cancel and the close box reject.
 */
#include "dialogs/frmFactorySettings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/frmUdpClient.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"

namespace {

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 120, 75, 25);
    // Neither button answers Enter.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* AddOption(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setGeometry(48, top, 177, 17);
    return option;
}

}  // namespace

TFactorySettingsForm::TFactorySettingsForm(TdmUDPClient& client, QWidget* parent)
    : dialogs::FixedDialog({281, 158}, parent), client_(client) {
    setObjectName("FactorySettingsForm");
    setWindowTitle("Warning");

    auto* label = new QLabel(
        "Warning, By setting factory defaults you acknowledge that all logs and settings will be "
        "removed.",
        this);
    label->setObjectName("Label1");
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // Designed for two lines; a wider font may need a third, and there is room above the options.
    label->setGeometry(8, 8, 257, std::max(26, label->heightForWidth(257)));

    KeepSettingsButton = AddOption(this, "KeepSettingsButton", "Keep Vareduraz IP and Routing", 56);
    OriginalSettingsButton =
        AddOption(this, "OriginalSettingsButton", "Reset to Factory Defaults", 80);
    auto* options = new QButtonGroup(this);
    // Only one option can be checked, and neither starts checked, so a first Confirm without a
    // choice gets the prompt.
    options->setExclusive(true);
    options->addButton(KeepSettingsButton);
    options->addButton(OriginalSettingsButton);

    ButtonConfirm = AddButton(this, "ButtonConfirm", "C&onfirm", 24);
    ButtonCancel = AddButton(this, "ButtonCancel", "&Cancel", 160);

    setTabOrder(KeepSettingsButton, OriginalSettingsButton);
    setTabOrder(OriginalSettingsButton, ButtonConfirm);
    setTabOrder(ButtonConfirm, ButtonCancel);
    // The first option gets the focus but stays unchecked.
    KeepSettingsButton->setFocus();

    connect(ButtonConfirm, &QPushButton::clicked, this, [this] {
        // Confirm carries the result OK, set before its handler runs: the dialog closes with it
        // whatever the handler does.
        setResult(QDialog::Accepted);
        // A throw from the send is shown by RunGuarded, and accept() still follows.
        RunGuarded(this, [this] { ButtonConfirmClick(); });
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFactorySettingsForm::ExecFor(const std::string& mac) {
    // Stored before exec() because Confirm's handler reads it while the dialog runs.
    targetMac_ = mac;
    return exec();
}

void TFactorySettingsForm::ButtonConfirmClick() {
    if (KeepSettingsButton->isChecked()) {
        client_.SendFactoryDefaultsKeepBasics(targetMac_);
    } else if (OriginalSettingsButton->isChecked()) {
        client_.SendFactoryDefaults(targetMac_);
    } else {
        // After this prompt the dialog still closes as Accepted, with nothing sent.
        dialogs::msgbox::ShowPlain(this, "Please select one of the options");
    }
}
