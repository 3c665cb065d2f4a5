#include "dialogs/PasswordEventMask.h"

#include <QAccessible>
#include <QLineEdit>
#include <memory>

namespace dialogs {

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;

bool HidesText(const QObject* object) {
    const auto* edit = qobject_cast<const QLineEdit*>(object);
    return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
}

QString Masked(const QString& text) {
    return QString(text.size(), QLatin1Char('*'));
}

// The same change with its texts masked, or null for an event that carries no text.
std::unique_ptr<QAccessibleEvent> MaskedCopy(QAccessibleEvent& event) {
    switch (event.type()) {
        case QAccessible::TextInserted: {
            const auto& inserted = static_cast<const QAccessibleTextInsertEvent&>(event);
            return std::make_unique<QAccessibleTextInsertEvent>(
                event.object(), inserted.changePosition(), Masked(inserted.textInserted()));
        }
        case QAccessible::TextRemoved: {
            const auto& removed = static_cast<const QAccessibleTextRemoveEvent&>(event);
            return std::make_unique<QAccessibleTextRemoveEvent>(
                event.object(), removed.changePosition(), Masked(removed.textRemoved()));
        }
        case QAccessible::TextUpdated: {
            const auto& updated = static_cast<const QAccessibleTextUpdateEvent&>(event);
            return std::make_unique<QAccessibleTextUpdateEvent>(
                event.object(), updated.changePosition(), Masked(updated.textRemoved()),
                Masked(updated.textInserted()));
        }
        default:
            return nullptr;
    }
}

// Qt offers no way to hand an event on to the platform from a handler but to send it again
// with the handler taken out for that moment.
void Deliver(QAccessibleEvent& event, QAccessible::UpdateHandler self) {
    QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(&event);
    QAccessible::installUpdateHandler(self);
}

void MaskPasswordText(QAccessibleEvent* event) {
    const std::unique_ptr<QAccessibleEvent> masked =
        HidesText(event->object()) ? MaskedCopy(*event) : nullptr;
    Deliver(masked != nullptr ? *masked : *event, MaskPasswordText);
}

}  // namespace

void InstallPasswordEventMask() {
    const QAccessible::UpdateHandler replaced = QAccessible::installUpdateHandler(MaskPasswordText);
    if (replaced != MaskPasswordText) {
        previousHandler = replaced;
    }
}

}  // namespace dialogs
