#pragma once

class QString;
class QWidget;

namespace dialogs {

// The dialogs' common font: the platform's GUI font at 8 point, semi-condensed.
void ApplyDialogFont(QWidget& window);

// Centres a top-level window, frame included, on the screen it is on.
void CenterOnScreen(QWidget& window);

// Sets the window's title and its accessible name: a name change is announced to assistive
// technology even while the window is hidden, so a reused window is never heard by its old title.
void SetCaption(QWidget& window, const QString& caption);

// Draws the focus in the window from its first showing, not only after Tab has been pressed in
// it: the style draws focus frames only once the keyboard has moved the focus.
void ShowFocusFrames(QWidget& window);

}  // namespace dialogs
