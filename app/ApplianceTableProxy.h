#pragma once

#include <QSortFilterProxyModel>
#include <string>

#include "app/TableRowKeys.h"

class ApplianceModel;

// The appliance list as the table shows it: filtered by a text found in any cell, letter case
// ignored, and sorted by the column whose header was clicked. Addresses and masks sort by their
// numeric value, ports as numbers, the other columns in the locale's order; texts that are not
// numbers follow the numbers. Unsorted (column -1) it keeps the model's own order, by MAC caption,
// and so do rows that compare equal.
class ApplianceTableProxy : public QSortFilterProxyModel {
public:
    explicit ApplianceTableProxy(ApplianceModel& appliances, QObject* parent = nullptr);

    // Keeps the rows with a cell containing `text`; an empty text keeps every row.
    void SetFilterText(const QString& text);
    bool IsFiltering() const { return !needle_.empty(); }
    // The model's row shown at `row`, 0 <= row < rowCount().
    int ModelRow(int row) const;
    const ApplianceModel& Appliances() const { return appliances_; }

    // A column's first click sorts it ascending.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const ApplianceModel& appliances_;
    TableRowKeys keys_;   // before the base class listens to the list: the constructor
    std::string needle_;  // the filter text, folded by TableRowKeys::FoldNeedle
};
