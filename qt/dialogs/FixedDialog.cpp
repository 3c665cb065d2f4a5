/*
 * Builds the common fixed-size dialog: the constructor sets window flags, font and client size
 * once, and the event overrides swallow the Cancel key and re-centre the window at every showing.
 */
#include "dialogs/FixedDialog.h"

#include <QKeyEvent>

#include "dialogs/DialogLook.h"

namespace dialogs {

FixedDialog::FixedDialog(QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    dialogs::ApplyDialogFont(*this);
    setFixedSize(clientSize);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    // Consumed here so that QDialog never turns Esc into reject().
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialogs::CenterOnScreen(*this);
    dialogs::ShowFocusFrames(*this);
}

}  // namespace dialogs
