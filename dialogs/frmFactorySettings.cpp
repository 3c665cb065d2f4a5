/*
 * Builds the fixed-size Factory Defaults warning from absolutely placed widgets: a label, two
 * exclusive radio options and Confirm and Cancel buttons. Confirm runs ButtonConfirmClick through
 * RunGuarded, and that sends the reset kind matching the checked option to TargetMac through the
 * shared TdmUDPClient. Only Cancel or the title-bar close button rejects the dialog, because Esc
 * is swallowed. The widgets live as children of the dialog, so the checked option is kept between
 * showings of the same instance.
 */
#include "dialogs/frmFactorySettings.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DialogLook.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/MessageBoxes.h"
#include "protocol/frmUdpClient.h"

namespace {

// Both buttons share the row at y 120 and a 75 by 25 size; only the left edge differs.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 120, 75, 25);
    // Neither button answers Enter.
    button->setAutoDefault(false);
    return button;
}

// Options share the column at x 48 and a 177 by 17 size; only the top differs.
QRadioButton* AddOption(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setGeometry(48, top, 177, 17);
    return option;
}

}  // namespace

// The title bar shows a close button and no other window buttons, and the dialog stays above other
// windows.
TFactorySettingsForm::TFactorySettingsForm(TdmUDPClient& client, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      client_(client) {
    setObjectName("FactorySettingsForm");
    setWindowTitle("Warning");
    dialogs::ApplyDialogFont(*this);
    setFixedSize(281, 158);

    auto* label = new QLabel(
        "Warning, By setting factory defaults you acknowledge that all logs and settings will be "
        "removed.",
        this);
    label->setObjectName("Label1");
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(8, 8, 257, 26);

    KeepSettingsButton = AddOption(this, "KeepSettingsButton", "Keep Vareduraz IP and Routing", 56);
    OriginalSettingsButton =
        AddOption(this, "OriginalSettingsButton", "Reset to Factory Defaults", 80);
    // The group keeps at most one option checked. Neither option is checked at construction.
    options_ = new QButtonGroup(this);
    options_->setExclusive(true);
    options_->addButton(KeepSettingsButton);
    options_->addButton(OriginalSettingsButton);

    ButtonConfirm = AddButton(this, "ButtonConfirm", "C&onfirm", 24);
    ButtonCancel = AddButton(this, "ButtonCancel", "&Cancel", 160);

    // Tab runs through both options, then Confirm, then Cancel.
    setTabOrder(KeepSettingsButton, OriginalSettingsButton);
    setTabOrder(OriginalSettingsButton, ButtonConfirm);
    setTabOrder(ButtonConfirm, ButtonCancel);
    KeepSettingsButton->setFocus();

    connect(ButtonConfirm, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] { ButtonConfirmClick(); });
        // Confirm carries the result OK: the dialog closes whatever the handler did.
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFactorySettingsForm::keyPressEvent(QKeyEvent* event) {
    // No button carries Esc here: it must not cancel the dialog as QDialog would.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFactorySettingsForm::showEvent(QShowEvent* event) {
    // The base class shows the window first, so the frame geometry used for centring belongs to
    // the shown window.
    QDialog::showEvent(event);
    dialogs::CenterOnScreen(*this);
}

// The client reference given at construction must outlive the dialog.
void TFactorySettingsForm::ButtonConfirmClick() {
    if (KeepSettingsButton->isChecked()) {
        client_.SendFactoryDefaultsKeepBasics(TargetMac);
    } else if (OriginalSettingsButton->isChecked()) {
        client_.SendFactoryDefaults(TargetMac);
    } else {
        msgbox::ShowPlain(this, "Please select one of the options");
    }
}
