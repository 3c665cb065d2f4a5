#pragma once

#include <QString>
#include <array>
#include <string>
#include <unordered_map>

class QTreeWidget;
class QTreeWidgetItem;

// The rows of the appliance list: one per MAC, found without regard to ASCII letter case, kept in
// ascending order of their captions by the locale-aware comparison. A hash from the case-folded
// MAC and insertion at the binary-searched position give the same rows and order as searching
// from the first row and re-sorting the whole list, without their cost at thousands of rows.
class ApplianceTable {
public:
    enum SubItem { ConfigPort, ConfigIP, ConfigMask, Gateway, ServerRef, SecureConfig };
    static constexpr int kSubItemCount = 6;
    using SubItems = std::array<QString, kSubItemCount>;

    explicit ApplianceTable(QTreeWidget& list);

    // Writes every sub-item of the MAC's row, adding the row first when there is none. The
    // caption of an existing row keeps the letter case in which it was first received.
    void AddOrRefresh(const QString& mac, const SubItems& subItems);

    // Deletes every row, from the last to the first.
    void Clear();

    // The selected row, or nullptr.
    QTreeWidgetItem* Selected() const;

    static QString Caption(const QTreeWidgetItem& row);
    static QString Cell(const QTreeWidgetItem& row, SubItem subItem);

private:
    void Add(const QString& mac, const SubItems& subItems);
    int SortedPosition(const QString& caption) const;

    QTreeWidget& list_;
    std::unordered_map<std::string, QTreeWidgetItem*> rowsByFoldedMac_;
};
