#include "dialogs/DialogLook.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

namespace dialogs {

void ApplyDialogFont(QWidget& window) {
    QFont font = QApplication::font();
    font.setPointSize(8);
    // The layouts are fixed pixel grids drawn for a narrow 8-point font; common desktop sans
    // faces are about an eighth wider, and their semi-condensed cut keeps every caption whole.
    font.setStretch(QFont::SemiCondensed);
    window.setFont(font);
}

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void SetCaption(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
    window.setAccessibleName(caption);
}

void ShowFocusFrames(QWidget& window) {
    window.setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace dialogs
