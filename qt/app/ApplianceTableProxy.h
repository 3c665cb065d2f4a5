#pragma once

#include <QAbstractProxyModel>

#include "app/LocaleCollator.h"
#include "app/RowSignals.h"
#include "core/TableOrder.h"
#include "core/TableOrderObserver.h"

class ApplianceModel;

// The table's order and filter (core::TableOrder) over the appliance model, for Qt's views: its
// notifications become the proxy's signals, and a sort or a filter is one layout change that
// keeps the view's selection and current row on the rows they were on (or drops them when the
// row is no longer shown).
class ApplianceTableProxy : public RowSignals<QAbstractProxyModel, core::TableOrderObserver> {
public:
    explicit ApplianceTableProxy(ApplianceModel& appliances, QObject* parent = nullptr);

    // Keeps the rows with a cell containing `text`, letter case ignored; an empty text keeps
    // every row.
    void SetFilterText(const QString& text);
    bool IsFiltering() const { return order_.IsFiltering(); }
    // The model's row shown at `row`, 0 <= row < rowCount().
    int ModelRow(int row) const { return order_.ListRow(row); }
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
    void RowAboutToBeRemoved(int row) override;
    void RowRemoved(int row) override;
    void RowAboutToBeMoved(int from, int before) override;
    void RowMoved(int from, int before) override;
    void AboutToRearrange() override;
    void Rearranged() override;

    const ApplianceModel& appliances_;
    LocaleCollator collator_;
    core::TableOrder order_;
    // The view's held rows over a rearrangement: where they were, and their model rows.
    QModelIndexList heldBefore_;
    QModelIndexList heldSources_;
};
