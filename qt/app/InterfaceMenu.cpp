/*
 * Rebuilds the interface menu from the choice's available cards each time the menu is about to
 * show. Each card gets a checkable entry that writes the card's exclusion back when it is toggled.
 */
#include "app/InterfaceMenu.h"

#include <QAction>
#include <QMenu>

#include "app/InterfaceChoice.h"

namespace {

void Refill(QMenu& menu, InterfaceChoice& choice) {
    // Entries of the previous opening go first, so cards that have gone do not linger.
    menu.clear();
    const std::vector<net::NetworkInterface> cards = choice.Available();
    if (cards.empty()) {
        menu.addAction(QStringLiteral("No network interface can broadcast"))->setEnabled(false);
        return;
    }
    for (const net::NetworkInterface& card : cards) {
        QAction* entry = menu.addAction(QString::fromStdString(net::DisplayText(card)));
        entry->setObjectName(QStringLiteral("Interface_") + QString::fromStdString(card.name));
        entry->setCheckable(true);
        entry->setChecked(!choice.IsExcluded(card.name));
        // The name is copied into the lambda because `card` is gone by the time the entry toggles.
        QObject::connect(
            entry, &QAction::toggled, &menu,
            [&choice, name = card.name](bool checked) { choice.SetExcluded(name, !checked); });
    }
}

}  // namespace

void KeepInterfaceMenu(QMenu& menu, InterfaceChoice& choice) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &choice] { Refill(menu, choice); });
}
