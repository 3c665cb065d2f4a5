/*
 * Presents the appliance model to Qt views through core::TableOrder, which maps shown rows to
 * model rows and does the sorting and filtering. Qt's sort calls and the filter text go into the
 * order, and the order's observer calls come back here as Qt row and layout signals. The proxy is
 * flat: every index has an invalid parent, row counts come from the order and column counts from
 * the model. Across a rearrangement, the held persistent indexes are mapped to model indexes first
 * and back to shown places afterwards, so they follow their rows.
 */
#include "app/ApplianceTableProxy.h"

#include <string>

#include "app/ApplianceModel.h"

ApplianceTableProxy::ApplianceTableProxy(ApplianceModel& appliances, QObject* parent)
    : RowSignals(parent), appliances_(appliances), order_(appliances.List(), collator_) {
    setSourceModel(&appliances);
    // From here on the order reports its row removals, moves and rearrangements to this proxy.
    order_.SetObserver(this);
}

void ApplianceTableProxy::SetFilterText(const QString& text) {
    // Case folding each QChar on its own gives one code unit per unit of input, which is what the
    // reserve counts on.
    std::u16string folded;
    folded.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        folded.push_back(c.toCaseFolded().unicode());
    }
    order_.SetFilter(folded);
}

void ApplianceTableProxy::sort(int column, Qt::SortOrder order) {
    // Qt's sort order is passed on as a bool, true for ascending.
    order_.Sort(column, order == Qt::AscendingOrder);
}

QModelIndex ApplianceTableProxy::index(int row, int column, const QModelIndex& parent) const {
    // Only top-level indexes inside the shown rows and the model's columns exist; anything else
    // gets an invalid index.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex ApplianceTableProxy::parent(const QModelIndex& /*child*/) const {
    return {};
}

int ApplianceTableProxy::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; a cell has no children.
    return parent.isValid() ? 0 : order_.Count();
}

int ApplianceTableProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : appliances_.columnCount();
}

bool ApplianceTableProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && order_.Count() > 0;
}

QModelIndex ApplianceTableProxy::mapToSource(const QModelIndex& proxyIndex) const {
    // Indexes of another model are refused rather than mapped.
    if (!proxyIndex.isValid() || proxyIndex.model() != this) {
        return {};
    }
    return appliances_.index(ModelRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ApplianceTableProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &appliances_) {
        return {};
    }
    // When the place ShownPlace gives lies outside the shown rows, index() returns an invalid
    // index, so a row hidden by the filter maps to nothing.
    return index(order_.ShownPlace(sourceIndex.row()), sourceIndex.column());
}

QVariant ApplianceTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    // The initial sort order is answered for both orientations, before the other roles are looked
    // at.
    if (role == Qt::InitialSortOrderRole) {
        return static_cast<int>(Qt::AscendingOrder);
    }
    if (orientation == Qt::Horizontal) {
        return appliances_.headerData(section, orientation, role);
    }
    return QAbstractProxyModel::headerData(section, orientation, role);
}

void ApplianceTableProxy::RowAboutToBeRemoved(int row) {
    // Each removal covers one shown row; it is opened here, before the order changes, and closed
    // in RowRemoved.
    beginRemoveRows(QModelIndex(), row, row);
}

void ApplianceTableProxy::RowRemoved(int /*row*/) {
    endRemoveRows();
}

void ApplianceTableProxy::RowAboutToBeMoved(int from, int before) {
    // Qt's destination row is the one the moved row goes in front of, which is what `before`
    // carries.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), before);
}

void ApplianceTableProxy::RowMoved(int /*from*/, int /*before*/) {
    endMoveRows();
}

void ApplianceTableProxy::AboutToRearrange() {
    // The signal goes out first so that views store their selection and current row as persistent
    // indexes before the list is read.
    emit layoutAboutToBeChanged();
    heldBefore_ = persistentIndexList();
    heldSources_.clear();
    heldSources_.reserve(heldBefore_.size());
    for (const QModelIndex& shown : heldBefore_) {
        // Model rows are taken while the old order still holds, since mapToSource reads it.
        heldSources_.push_back(mapToSource(shown));
    }
}

void ApplianceTableProxy::Rearranged() {
    QModelIndexList after;
    after.reserve(heldSources_.size());
    for (const QModelIndex& source : heldSources_) {
        // Each held row is looked up in the new order; a row filtered out maps to an invalid index
        // and drops out of the view's selection.
        after.push_back(mapFromSource(source));
    }
    // heldBefore_ and after have the same length and order, as changePersistentIndexList requires.
    changePersistentIndexList(heldBefore_, after);
    heldBefore_.clear();
    heldSources_.clear();
    emit layoutChanged();
}
