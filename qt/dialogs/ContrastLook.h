#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace dialogs {

// `palette` with a selection dark enough that its white text reads at 4.5:1 or better (the
// common default blue gives about 3.7:1), in active and inactive windows alike.
QPalette ContrastPalette(QPalette palette);

// Draws the focus frame of a selected item view row in the selection's text colour: the style's
// own frame, a shade of the selection drawn on the selection, can hardly be seen.
class SelectedFocusStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace dialogs
