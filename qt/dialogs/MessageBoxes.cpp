/*
 * Builds every message box through one private helper, Show. Show makes a modal QMessageBox with
 * the application title, plain-text content, a spoken name for the icon and focus frames from the
 * start, then runs it and returns the button pressed. The public functions only choose the icon
 * and buttons; ShowError passes its message through ErrorBoxText first.
 */
#include "dialogs/MessageBoxes.h"

#include <QLabel>
#include <QMessageBox>

#include "core/ApplicationTitle.h"
#include "core/ErrorBoxText.h"
#include "dialogs/DialogLook.h"

namespace dialogs::msgbox {

namespace {

// The icon says how grave the message is; without a name only the eye gets that.
void NameIcon(QMessageBox& box, QMessageBox::Icon icon) {
    const char* name = icon == QMessageBox::Critical  ? "Error"
                       : icon == QMessageBox::Warning ? "Warning"
                                                      : nullptr;
    // If no child has this name, nothing is named and the box still shows.
    auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (name != nullptr && picture != nullptr) {
        picture->setAccessibleName(QString::fromLatin1(name));
    }
}

QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QString::fromLatin1(core::kApplicationTitle), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    NameIcon(box, icon);
    dialogs::ShowFocusFrames(box);
    // OK is the default even when Cancel is offered, so Enter confirms.
    box.setDefaultButton(QMessageBox::Ok);
    if (buttons.testFlag(QMessageBox::Cancel)) {
        box.setEscapeButton(QMessageBox::Cancel);
    }
    // exec() returns the clicked standard button's value, which the cast turns back into the enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowPlain(QWidget* parent, const QString& text) {
    Show(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void ShowError(QWidget* parent, const QString& message) {
    Show(parent, QMessageBox::Critical, ErrorBoxText(message), QMessageBox::Ok);
}

bool ConfirmWarning(QWidget* parent, const QString& text) {
    return Show(parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void ShowWarning(QWidget* parent, const QString& text) {
    Show(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

QString ErrorBoxText(const QString& message) {
    // An empty message is returned unchanged, since back() needs a character. Whether to append is
    // left to WantsClosingPeriod, given the last UTF-16 code unit.
    if (!message.isEmpty() && core::error_box::WantsClosingPeriod(message.back().unicode())) {
        return message + QLatin1Char('.');
    }
    return message;
}

}  // namespace dialogs::msgbox
