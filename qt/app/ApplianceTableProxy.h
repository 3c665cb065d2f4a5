#pragma once

#include <QAbstractProxyModel>
#include <string>
#include <vector>

#include "app/TableRowKeys.h"

class ApplianceModel;

// The appliance list as the table shows it: filtered by a text found in any cell, letter case
// ignored, and sorted by the column whose header was clicked. Addresses and masks sort by their
// numeric value, ports as numbers, the other columns in the locale's order; texts that are not
// numbers follow the numbers. Unsorted (column -1) it keeps the model's own order, by MAC caption,
// and so do rows that compare equal, in either direction.
//
// It keeps the list's rows in the shown order itself, compared through TableRowKeys, so that a
// click or a keystroke over a long list costs one sort or one scan; a row that arrives or changes
// is placed by binary search alone.
class ApplianceTableProxy : public QAbstractProxyModel {
public:
    explicit ApplianceTableProxy(ApplianceModel& appliances, QObject* parent = nullptr);

    // Keeps the rows with a cell containing `text`; an empty text keeps every row.
    void SetFilterText(const QString& text);
    bool IsFiltering() const { return !needle_.empty(); }
    // The model's row shown at `row`, 0 <= row < rowCount().
    int ModelRow(int row) const;
    const ApplianceModel& Appliances() const { return appliances_; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    // A column's first click sorts it ascending.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Whether the list's row `left` is shown before `right`.
    bool Before(int left, int right) const;
    bool Accepted(int row) const;
    // Unsorted and unfiltered: every row is shown at its own place in the list.
    bool InListOrder() const { return sortColumn_ < 0 && needle_.empty(); }
    // Every row of the list in the shown order, and the shown ones among them.
    void Arrange();
    void Filter();
    // Rearranges the rows as one layout change, keeping the view's selection and current row on
    // the rows they were on (or dropping them when the row is no longer shown).
    template <typename Change>
    void Relayout(Change change);
    void Inserted(int first, int last);
    void Changed(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                 const QList<int>& roles);
    void Replace(int row);
    // Where the list's row `row` is shown; -1 when it is not.
    int ShownPlace(int row) const;

    const ApplianceModel& appliances_;
    TableRowKeys keys_;   // before this listens to the list: the constructor connects it first
    std::string needle_;  // the filter text, folded by TableRowKeys::FoldNeedle
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<int> ordered_;  // every row of the list, in the shown order
    std::vector<int> shown_;    // the rows shown, in order
    std::vector<TableRowKeys::OrderValue> orderValues_;  // kept for the next sort's use
};
