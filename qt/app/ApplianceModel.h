#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <string>

#include "app/LocaleCollator.h"
#include "app/QtTimers.h"
#include "app/RowSignals.h"
#include "core/ApplianceList.h"
#include "core/ApplianceListObserver.h"

// The appliance list (core::ApplianceList) as a table model for Qt's views: its rows and order,
// in the locale's order of the captions, with the list's notifications turned into the model's
// signals. A MAC cell with a warning mark shows the warning icon and the note as its tool tip.
class ApplianceModel : public RowSignals<QAbstractTableModel, core::ApplianceListObserver> {
public:
    using Column = core::Column;
    using enum core::Column;
    static constexpr int kColumnCount = core::kColumnCount;
    using Row = core::ApplianceRow;

    explicit ApplianceModel(QObject* parent = nullptr);
    ~ApplianceModel() override;

    core::ApplianceList& List() { return list_; }
    const core::ApplianceList& List() const { return list_; }

    void AddOrRefresh(const Row& row) { list_.AddOrRefresh(row); }
    void RecordSource(const std::string& mac, const net::Arrival& arrival) {
        list_.RecordSource(mac, arrival);
    }
    void Clear() { list_.Clear(); }
    void FlushPendingRows() { list_.FlushPendingRows(); }
    int ShownRowOf(const std::string& mac) const { return list_.ShownRowOf(mac); }
    const Row& RowAt(int row) const { return list_.RowAt(row); }
    QString Text(int row, Column column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant MacCellMark(int row, int role) const;

    QtTimerFactory timers_;
    LocaleCollator collator_;
    core::ApplianceList list_;
    mutable QIcon warningIcon_;  // made at first use, by the widgets' style
};
