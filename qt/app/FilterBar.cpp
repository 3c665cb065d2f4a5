#include "app/FilterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilterBar"));
    hide();
}

// A line edit lays out its empty text in the application's font before it takes the window's,
// which loads a second face of the font for a field most runs never show: it is made when the
// bar is first opened.
void FilterBar::MakeField() {
    field_ = new QLineEdit(this);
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
    connect(field_, &QLineEdit::textChanged, this, &FilterBar::TextChanged);
    // Its icon comes from a search of the icon themes, also work that waits for the first use.
    field_->setClearButtonEnabled(true);
    for (QToolButton* clear : field_->findChildren<QToolButton*>()) {
        clear->setAccessibleName(QStringLiteral("Clear filter"));
    }
}

void FilterBar::Open() {
    if (field_ == nullptr) {
        MakeField();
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
