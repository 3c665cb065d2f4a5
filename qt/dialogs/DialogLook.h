#pragma once

class QWidget;

namespace dialogs {

// The dialogs' common font: the platform's GUI font at 8 point, semi-condensed.
void ApplyDialogFont(QWidget& window);

// Centres a top-level window, frame included, on the screen it is on.
void CenterOnScreen(QWidget& window);

}  // namespace dialogs
