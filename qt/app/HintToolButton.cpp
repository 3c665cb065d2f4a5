/*
 * Sets the hint as the tooltip at construction and again after every action event, once
 * QToolButton has handled that event.
 */
#include "app/HintToolButton.h"

#include <QAction>

HintToolButton::HintToolButton(QAction& action, const QString& hint, QWidget* parent)
    : QToolButton(parent), hint_(hint) {
    setDefaultAction(&action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(hint_);
}

void HintToolButton::actionEvent(QActionEvent* event) {
    QToolButton::actionEvent(event);
    setToolTip(hint_);
}
