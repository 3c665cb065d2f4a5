/*
 * Gives dialogs the application font at 8 points and centres a window on its screen's available
 * area.
 */
#include "dialogs/DialogLook.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

namespace dialogs {

void ApplyDialogFont(QWidget& window) {
    QFont font = QApplication::font();
    font.setPointSize(8);
    window.setFont(font);
}

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    // A window not yet on any screen is left where it is.
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace dialogs
