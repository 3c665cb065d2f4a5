#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace dialogs {

// `palette` with a selection dark enough that its white text reads at 4.5:1 or better (the
// common default blue gives about 3.7:1), in active and inactive windows alike.
QPalette ContrastPalette(QPalette palette);

// The focus of an item view, visible in every state: the frame of a selected row in the
// selection's text colour (the style's own, a shade of the selection drawn on the selection, can
// hardly be seen), and the view's own frame in the selection colour while the view has the
// focus, so that it shows before any row is current.
class ItemViewFocusStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace dialogs
