#include "app/ApplianceTable.h"

#include <QTreeWidget>

#include "platform/Latin1.h"

namespace {

// The same folding as the request sender's MAC lookups: ASCII letters only.
std::string FoldedMac(const QString& mac) {
    std::string key = platform::ToBytes(mac);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace

ApplianceTable::ApplianceTable(QTreeWidget& list) : list_(list) {}

void ApplianceTable::AddOrRefresh(const QString& mac, const SubItems& subItems) {
    const auto found = rowsByFoldedMac_.find(FoldedMac(mac));
    if (found == rowsByFoldedMac_.end()) {
        Add(mac, subItems);
        return;
    }
    for (int i = 0; i < kSubItemCount; ++i) {
        found->second->setText(i + 1, subItems[static_cast<std::size_t>(i)]);
    }
}

// Filled before it is inserted: each change to a row already in a shown list makes the view
// look the row up again, which grows with the list.
void ApplianceTable::Add(const QString& mac, const SubItems& subItems) {
    QStringList texts{mac};
    texts.append(QList<QString>(subItems.begin(), subItems.end()));
    auto* row = new QTreeWidgetItem(texts);
    list_.insertTopLevelItem(SortedPosition(mac), row);
    rowsByFoldedMac_.emplace(FoldedMac(mac), row);
}

// After every row whose caption sorts before or equal to the new one, as a stable re-sort of
// the list with the new row appended would place it.
int ApplianceTable::SortedPosition(const QString& caption) const {
    int low = 0;
    int high = list_.topLevelItemCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::localeAwareCompare(list_.topLevelItem(middle)->text(0), caption) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void ApplianceTable::Clear() {
    rowsByFoldedMac_.clear();
    for (int i = list_.topLevelItemCount() - 1; i >= 0; --i) {
        delete list_.takeTopLevelItem(i);
    }
}

QTreeWidgetItem* ApplianceTable::Selected() const {
    const QList<QTreeWidgetItem*> selected = list_.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString ApplianceTable::Caption(const QTreeWidgetItem& row) {
    return row.text(0);
}

QString ApplianceTable::Cell(const QTreeWidgetItem& row, SubItem subItem) {
    return row.text(subItem + 1);
}
