/*
 * Supplies a palette adjustment and a proxy style that keep item-view selection and focus
 * readable. ContrastPalette gives the active and inactive groups a darker highlight with white
 * text. ItemViewFocusStyle reads its colours from each option's palette, so it follows whatever
 * palette the view carries.
 */
#include "dialogs/ContrastLook.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace dialogs {

namespace {

// White on it: 5.4:1.
constexpr QColor kSelection{0x1F, 0x6F, 0xA8};

}  // namespace

QPalette ContrastPalette(QPalette palette) {
    // The Disabled group keeps the palette's own colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kSelection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

void ItemViewFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    // A focus rect on any background other than the highlight is not on a selected row, so the
    // base style draws it.
    if (element != PE_FrameFocusRect || focus == nullptr ||
        focus->backgroundColor != option->palette.color(QPalette::Highlight)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ItemViewFocusStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    // The base frame is drawn first so that the focus outline lies over it.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_ShapedFrame || !option->state.testFlag(State_HasFocus)) {
        return;
    }
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so insetting by 1 keeps the whole stroke inside
    // option->rect.
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

}  // namespace dialogs
