#include "app/FilterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

FilterBar::FilterBar(QWidget* parent) : QWidget(parent), field_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FilterBar"));
    field_->setObjectName(QStringLiteral("FilterField"));
    field_->setPlaceholderText(QStringLiteral("Text in any column"));
    field_->setAccessibleName(QStringLiteral("Filter"));
    auto* label = new QLabel(QStringLiteral("&Filter:"), this);
    label->setBuddy(field_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label);
    layout->addWidget(field_, 1);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), field_);
    escape->setContext(Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &FilterBar::Close);
    hide();
}

void FilterBar::Open() {
    // The clear button's icon comes from a search of the icon themes, a fifth of the start-up's
    // work: it is made when the bar is first opened.
    if (!field_->isClearButtonEnabled()) {
        field_->setClearButtonEnabled(true);
        for (QToolButton* clear : field_->findChildren<QToolButton*>()) {
            clear->setAccessibleName(QStringLiteral("Clear filter"));
        }
    }
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void FilterBar::Close() {
    field_->clear();
    hide();
    if (focusAfterClose_ != nullptr) {
        focusAfterClose_->setFocus(Qt::OtherFocusReason);
    }
}
