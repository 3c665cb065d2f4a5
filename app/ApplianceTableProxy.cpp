#include "app/ApplianceTableProxy.h"

#include "app/ApplianceModel.h"

ApplianceTableProxy::ApplianceTableProxy(ApplianceModel& appliances, QObject* parent)
    : QSortFilterProxyModel(parent), appliances_(appliances), keys_(appliances) {
    // Connected after keys_: the list's signals reach keys_ first.
    setSourceModel(&appliances);
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
}

void ApplianceTableProxy::SetFilterText(const QString& text) {
    std::string needle = TableRowKeys::FoldNeedle(text);
    if (needle == needle_) {
        return;
    }
    needle_ = std::move(needle);
    // The mapping rebuilt afresh rather than row by row: taking out thousands of scattered rows
    // one run at a time costs many times more than filtering and sorting the whole list again.
    invalidate();
}

int ApplianceTableProxy::ModelRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

bool ApplianceTableProxy::filterAcceptsRow(int sourceRow,
                                           const QModelIndex& /*sourceParent*/) const {
    return needle_.empty() || keys_.RowContains(sourceRow, needle_);
}

bool ApplianceTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return keys_.RowLess(left.column(), left.row(), right.row());
}

QVariant ApplianceTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::InitialSortOrderRole) {
        return static_cast<int>(Qt::AscendingOrder);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}
