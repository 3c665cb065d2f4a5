/*
 * Chooses the network cards to broadcast on by dropping every listed card whose name appears in
 * the excluded names stored in the user's settings. Choose filters the listed cards, flags when
 * the filter left nothing, and remembers the result. IsExcluded and SetExcluded read and rewrite
 * that same setting, opened afresh on each call.
 */
#include "app/InterfaceChoice.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

const QString kExcludedKey = QStringLiteral("ExcludedInterfaces");

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Quorradine"),
                     QStringLiteral("VantrielDiscovery"));
}

QStringList Excluded() {
    return UserSettings().value(kExcludedKey).toStringList();
}

}  // namespace

InterfaceChoice::InterfaceChoice(ListFn list) : list_(std::move(list)) {}

DiscoveryCards InterfaceChoice::Choose() {
    const QStringList excluded = Excluded();
    DiscoveryCards cards;
    const std::vector<net::NetworkInterface> available = list_();
    std::copy_if(available.begin(), available.end(), std::back_inserter(cards.chosen),
                 [&excluded](const net::NetworkInterface& card) {
                     return !excluded.contains(QString::fromStdString(card.name));
                 });
    // False when no card is listed at all, so a machine without cards is not reported as all
    // excluded; two cards, both excluded, give true.
    cards.allExcluded = !available.empty() && cards.chosen.empty();
    lastTried_ = cards;
    return cards;
}

bool InterfaceChoice::IsExcluded(const std::string& name) const {
    return Excluded().contains(QString::fromStdString(name));
}

void InterfaceChoice::SetExcluded(const std::string& name, bool excluded) {
    QStringList names = Excluded();
    const QString card = QString::fromStdString(name);
    // Removing first keeps each name at most once, even when it is excluded twice.
    names.removeAll(card);
    if (excluded) {
        names.append(card);
    }
    QSettings settings = UserSettings();
    // The key is dropped, not stored empty, once nothing is excluded.
    if (names.isEmpty()) {
        settings.remove(kExcludedKey);
    } else {
        settings.setValue(kExcludedKey, names);
    }
}
