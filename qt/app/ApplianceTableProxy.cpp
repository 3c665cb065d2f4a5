#include "app/ApplianceTableProxy.h"

#include <algorithm>
#include <numeric>

#include "app/ApplianceModel.h"

ApplianceTableProxy::ApplianceTableProxy(ApplianceModel& appliances, QObject* parent)
    : QAbstractProxyModel(parent), appliances_(appliances), keys_(appliances) {
    // Connected after keys_: the list's signals reach keys_ first.
    setSourceModel(&appliances);
    connect(&appliances, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { Inserted(first, last); });
    connect(&appliances, &QAbstractItemModel::dataChanged, this, &ApplianceTableProxy::Changed);
    // The list only inserts rows and resets; anything else is taken as a reset too.
    const auto startReset = [this] { beginResetModel(); };
    const auto finishReset = [this] {
        Arrange();
        endResetModel();
    };
    connect(&appliances, &QAbstractItemModel::modelAboutToBeReset, this, startReset);
    connect(&appliances, &QAbstractItemModel::modelReset, this, finishReset);
    connect(&appliances, &QAbstractItemModel::rowsAboutToBeRemoved, this, startReset);
    connect(&appliances, &QAbstractItemModel::rowsRemoved, this, finishReset);
    connect(&appliances, &QAbstractItemModel::rowsAboutToBeMoved, this, startReset);
    connect(&appliances, &QAbstractItemModel::rowsMoved, this, finishReset);
    connect(&appliances, &QAbstractItemModel::layoutAboutToBeChanged, this, startReset);
    connect(&appliances, &QAbstractItemModel::layoutChanged, this, finishReset);
    Arrange();
}

void ApplianceTableProxy::SetFilterText(const QString& text) {
    std::string needle = TableRowKeys::FoldNeedle(text);
    if (needle == needle_) {
        return;
    }
    Relayout([&] {
        needle_ = std::move(needle);
        Filter();
    });
}

int ApplianceTableProxy::ModelRow(int row) const {
    return shown_[static_cast<std::size_t>(row)];
}

void ApplianceTableProxy::sort(int column, Qt::SortOrder order) {
    Relayout([&] {
        sortColumn_ = column < columnCount() ? column : -1;
        sortOrder_ = order;
        Arrange();
    });
}

QModelIndex ApplianceTableProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex ApplianceTableProxy::parent(const QModelIndex& /*child*/) const {
    return {};
}

int ApplianceTableProxy::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ApplianceTableProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : appliances_.columnCount();
}

bool ApplianceTableProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !shown_.empty();
}

QModelIndex ApplianceTableProxy::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this) {
        return {};
    }
    return appliances_.index(ModelRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ApplianceTableProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &appliances_) {
        return {};
    }
    return index(ShownPlace(sourceIndex.row()), sourceIndex.column());
}

QVariant ApplianceTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::InitialSortOrderRole) {
        return static_cast<int>(Qt::AscendingOrder);
    }
    if (orientation == Qt::Horizontal) {
        return appliances_.headerData(section, orientation, role);
    }
    return QAbstractProxyModel::headerData(section, orientation, role);
}

bool ApplianceTableProxy::Before(int left, int right) const {
    if (sortColumn_ >= 0) {
        if (keys_.RowLess(sortColumn_, left, right)) {
            return sortOrder_ == Qt::AscendingOrder;
        }
        if (keys_.RowLess(sortColumn_, right, left)) {
            return sortOrder_ == Qt::DescendingOrder;
        }
    }
    return left < right;
}

bool ApplianceTableProxy::Accepted(int row) const {
    return needle_.empty() || keys_.RowContains(row, needle_);
}

void ApplianceTableProxy::Arrange() {
    const auto rows = static_cast<std::size_t>(appliances_.rowCount());
    ordered_.reserve(TableRowKeys::RoomFor(rows));
    ordered_.resize(rows);
    std::iota(ordered_.begin(), ordered_.end(), 0);
    if (sortColumn_ >= 0) {
        keys_.OrderValues(sortColumn_, orderValues_);
        const bool ascending = sortOrder_ == Qt::AscendingOrder;
        std::sort(ordered_.begin(), ordered_.end(),
                  [&values = orderValues_, ascending](int left, int right) {
                      const auto order = values[static_cast<std::size_t>(left)] <=>
                                         values[static_cast<std::size_t>(right)];
                      return order != 0 ? (ascending ? order < 0 : order > 0) : left < right;
                  });
    }
    Filter();
}

void ApplianceTableProxy::Filter() {
    shown_.clear();
    shown_.reserve(TableRowKeys::RoomFor(ordered_.size()));
    std::copy_if(ordered_.begin(), ordered_.end(), std::back_inserter(shown_),
                 [this](int row) { return Accepted(row); });
}

template <typename Change>
void ApplianceTableProxy::Relayout(Change change) {
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(before.size());
    for (const QModelIndex& shown : before) {
        sources.push_back(mapToSource(shown));
    }
    change();
    QModelIndexList after;
    after.reserve(sources.size());
    for (const QModelIndex& source : sources) {
        after.push_back(mapFromSource(source));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void ApplianceTableProxy::Inserted(int first, int last) {
    const int count = last - first + 1;
    for (std::vector<int>* rows : {&ordered_, &shown_}) {
        for (int& row : *rows) {
            row += row >= first ? count : 0;
        }
    }
    std::vector<int> added(static_cast<std::size_t>(count));
    std::iota(added.begin(), added.end(), first);
    const auto before = [this](int left, int right) { return Before(left, right); };
    std::sort(added.begin(), added.end(), before);
    // Merged from the back, each new row placed by binary search: a row arriving in a long list
    // costs one move of the rows after it and a few comparisons.
    const auto merged = static_cast<std::ptrdiff_t>(ordered_.size());
    ordered_.resize(ordered_.size() + added.size());
    auto unmerged = ordered_.begin() + merged;
    auto write = ordered_.end();
    for (auto row = added.rbegin(); row != added.rend(); ++row) {
        const auto at = std::lower_bound(ordered_.begin(), unmerged, *row, before);
        write = std::move_backward(at, unmerged, write);
        *--write = *row;
        unmerged = at;
    }

    // Each run of new rows that falls between the same two shown rows goes in as one insert.
    std::erase_if(added, [this](int row) { return !Accepted(row); });
    std::size_t from = 0;
    for (auto run = added.begin(); run != added.end();) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(shown_.begin() + static_cast<std::ptrdiff_t>(from), shown_.end(), *run,
                             before) -
            shown_.begin());
        const auto end =
            at == shown_.size()
                ? added.end()
                : std::find_if(run, added.end(), [&](int row) { return !Before(row, shown_[at]); });
        const auto length = static_cast<std::size_t>(end - run);
        beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at + length) - 1);
        shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(at), run, end);
        endInsertRows();
        from = at + length;
        run = end;
    }
}

void ApplianceTableProxy::Changed(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles) {
    const bool textChanged =
        roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Unsorted and unfiltered the rows stand in the list's own order, which a refresh keeps.
        if (textChanged && !InListOrder()) {
            Replace(row);
        }
        if (const int place = ShownPlace(row); place >= 0) {
            emit dataChanged(index(place, topLeft.column()), index(place, bottomRight.column()),
                             roles);
        }
    }
}

void ApplianceTableProxy::Replace(int row) {
    const auto before = [this](int left, int right) { return Before(left, right); };
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), row));
    ordered_.insert(std::lower_bound(ordered_.begin(), ordered_.end(), row, before), row);

    const int place = ShownPlace(row);
    const bool accepted = Accepted(row);
    if (place < 0 && accepted) {
        const auto at = std::lower_bound(shown_.begin(), shown_.end(), row, before);
        const auto first = static_cast<int>(at - shown_.begin());
        beginInsertRows(QModelIndex(), first, first);
        shown_.insert(at, row);
        endInsertRows();
    } else if (place >= 0 && !accepted) {
        beginRemoveRows(QModelIndex(), place, place);
        shown_.erase(shown_.begin() + place);
        endRemoveRows();
    } else if (place >= 0) {
        // Moves only when it no longer sorts between its neighbours.
        const auto at = shown_.begin() + place;
        auto to = at;
        if (at != shown_.begin() && Before(row, *(at - 1))) {
            to = std::lower_bound(shown_.begin(), at, row, before);
        } else if (at + 1 != shown_.end() && Before(*(at + 1), row)) {
            to = std::lower_bound(at + 1, shown_.end(), row, before);
        } else {
            return;
        }
        const auto destination = static_cast<int>(to - shown_.begin());
        beginMoveRows(QModelIndex(), place, place, QModelIndex(), destination);
        if (to < at) {
            std::rotate(to, at, at + 1);
        } else {
            std::rotate(at, at + 1, to);
        }
        endMoveRows();
    }
}

int ApplianceTableProxy::ShownPlace(int row) const {
    if (InListOrder()) {
        return row < static_cast<int>(shown_.size()) ? row : -1;
    }
    // A scan rather than a map kept by row: it is asked for a changed row or two at a time, and
    // a map would cost as much to keep through every insert, sort and filter.
    const auto at = std::find(shown_.begin(), shown_.end(), row);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}
