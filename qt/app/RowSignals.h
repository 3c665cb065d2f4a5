#pragma once

#include <QAbstractItemModel>
#include <QList>

#include "core/ApplianceRow.h"

// The core's row notifications (core::ApplianceListObserver and the interfaces built on it) as a
// Qt item model's signals, for the table's models over the appliance list and over its order.
template <typename Model, typename Observer>
class RowSignals : public Model, protected Observer {
protected:
    explicit RowSignals(QObject* parent) : Model(parent) {}

    void RowsAboutToBeInserted(int first, int last) override {
        this->beginInsertRows(QModelIndex(), first, last);
    }
    void RowsInserted(int /*first*/, int /*last*/) override { this->endInsertRows(); }
    // A refresh writes every cell but the caption, which never changes; a mark shows in the MAC
    // cell.
    void RowsChanged(int first, int last, bool marksOnly) override {
        if (marksOnly) {
            emit this->dataChanged(this->index(first, core::Mac), this->index(last, core::Mac),
                                   {Qt::DecorationRole, Qt::ToolTipRole});
        } else {
            emit this->dataChanged(this->index(first, core::ConfigPort),
                                   this->index(last, core::kColumnCount - 1));
        }
    }
    void AboutToReset() override { this->beginResetModel(); }
    void Reset() override { this->endResetModel(); }
};
