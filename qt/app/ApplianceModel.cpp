#include "app/ApplianceModel.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

#include "base/AsciiText.h"
#include "platform/Latin1.h"

namespace {

bool SortsBefore(const QString& a, const QString& b) {
    return QString::localeAwareCompare(a, b) < 0;
}

}  // namespace

std::size_t ApplianceModel::FoldedMacHash::operator()(std::string_view mac) const {
    std::size_t hash = 14695981039346656037U;  // FNV-1a
    for (const char c : mac) {
        hash = (hash ^ static_cast<unsigned char>(base::FoldCase(c))) * 1099511628211U;
    }
    return hash;
}

std::size_t ApplianceModel::FoldedMacHash::operator()(int stored) const {
    return (*this)((*rows)[static_cast<std::size_t>(stored)][Mac]);
}

std::string_view ApplianceModel::FoldedMacEqual::MacOf(int stored) const {
    return (*rows)[static_cast<std::size_t>(stored)][Mac];
}

bool ApplianceModel::FoldedMacEqual::operator()(std::string_view a, std::string_view b) const {
    return base::EqualIgnoringCase(a, b);
}

ApplianceModel::ApplianceModel(QObject* parent)
    : QAbstractTableModel(parent), byFoldedMac_(0, FoldedMacHash{&rows_}, FoldedMacEqual{&rows_}) {
    // A timer rather than a posted call: timers come round once per pass of the event loop,
    // after the posted deliveries of that pass, and before the views paint.
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(0);
    connect(&flushTimer_, &QTimer::timeout, this, &ApplianceModel::FlushPendingRows);
}

void ApplianceModel::AddOrRefresh(const Row& row) {
    const auto found = byFoldedMac_.find(std::string_view(row[Mac]));
    if (found == byFoldedMac_.end()) {
        rows_.push_back(row);
        const int stored = static_cast<int>(rows_.size() - 1);
        byFoldedMac_.insert(stored);
        flushTimer_.start();
        MarksChanged(clashes_.Claim(stored, row[ConfigIP]));
        return;
    }
    const int stored = *found;
    Row& existing = rows_[static_cast<std::size_t>(stored)];
    std::copy(row.begin() + 1, row.end(), existing.begin() + 1);
    if (static_cast<std::size_t>(stored) < shownRows_) {
        const int shown = ShownPosition(stored);
        emit dataChanged(index(shown, ConfigPort), index(shown, kColumnCount - 1));
    }
    MarksChanged(clashes_.Claim(stored, row[ConfigIP]));
}

void ApplianceModel::MarksChanged(const std::vector<int>& stored) {
    for (const int changed : stored) {
        if (static_cast<std::size_t>(changed) < shownRows_) {
            const QModelIndex cell = index(ShownPosition(changed), Mac);
            emit dataChanged(cell, cell, {Qt::DecorationRole, Qt::ToolTipRole});
        }
    }
}

void ApplianceModel::RecordSource(const std::string& mac, const net::Arrival& arrival) {
    if (!twoSources_.Record(mac, arrival)) {
        return;
    }
    const int shown = ShownRowOf(mac);
    if (shown >= 0) {
        emit dataChanged(index(shown, Mac), index(shown, Mac),
                         {Qt::DecorationRole, Qt::ToolTipRole});
    }
}

void ApplianceModel::Clear() {
    flushTimer_.stop();
    beginResetModel();
    // The storage goes too: a burst of forged MACs must not leave its size behind.
    byFoldedMac_ = decltype(byFoldedMac_)(0, FoldedMacHash{&rows_}, FoldedMacEqual{&rows_});
    rows_ = {};
    order_ = {};
    shownRows_ = 0;
    clashes_.Clear();
    endResetModel();
}

// The waiting rows, sorted stably among themselves, merge after the shown rows that compare
// equal: the order of inserting them one by one. Each run of them that lands in one place is
// one insertion.
void ApplianceModel::FlushPendingRows() {
    flushTimer_.stop();
    if (shownRows_ == rows_.size()) {
        return;
    }
    struct Waiting {
        int stored;
        QString caption;
        int place = 0;  // among the rows shown before this flush
    };
    std::vector<Waiting> waiting;
    waiting.reserve(rows_.size() - shownRows_);
    for (std::size_t i = shownRows_; i < rows_.size(); ++i) {
        waiting.push_back({static_cast<int>(i), platform::FromBytes(rows_[i][Mac])});
    }
    std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
        return SortsBefore(a.caption, b.caption);
    });
    for (Waiting& w : waiting) {
        w.place = UpperBound(w.caption);
    }
    shownRows_ = rows_.size();

    int inserted = 0;
    for (auto run = waiting.begin(); run != waiting.end();) {
        const auto end = std::find_if(run, waiting.end(), [place = run->place](const Waiting& w) {
            return w.place != place;
        });
        const int first = run->place + inserted;
        const int count = static_cast<int>(end - run);
        beginInsertRows(QModelIndex(), first, first + count - 1);
        std::vector<int> stored;
        stored.reserve(static_cast<std::size_t>(count));
        std::transform(run, end, std::back_inserter(stored),
                       [](const Waiting& w) { return w.stored; });
        order_.insert(order_.begin() + first, stored.begin(), stored.end());
        endInsertRows();
        inserted += count;
        run = end;
    }
}

int ApplianceModel::UpperBound(const QString& caption) const {
    int low = 0;
    int high = static_cast<int>(order_.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (SortsBefore(caption, platform::FromBytes(RowAt(middle)[Mac]))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

int ApplianceModel::ShownPosition(int stored) const {
    int position = UpperBound(platform::FromBytes(rows_[static_cast<std::size_t>(stored)][Mac]));
    while (order_[static_cast<std::size_t>(--position)] != stored) {
    }
    return position;
}

int ApplianceModel::ShownRowOf(const std::string& mac) const {
    const auto found = byFoldedMac_.find(std::string_view(mac));
    if (found == byFoldedMac_.end() || static_cast<std::size_t>(*found) >= shownRows_) {
        return -1;
    }
    return ShownPosition(*found);
}

const ApplianceModel::Row& ApplianceModel::RowAt(int row) const {
    return rows_[static_cast<std::size_t>(order_[static_cast<std::size_t>(row)])];
}

QString ApplianceModel::Text(int row, Column column) const {
    return platform::FromBytes(RowAt(row)[column]);
}

int ApplianceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ApplianceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ApplianceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Text(index.row(), static_cast<Column>(index.column()));
    }
    if (index.column() == Mac && (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        return MacCellMark(index.row(), role);
    }
    return {};
}

// The MAC cell's warning: an address clash, replies from two places, or both, a line each.
QVariant ApplianceModel::MacCellMark(int row, int role) const {
    const int stored = order_[static_cast<std::size_t>(row)];
    std::string note;
    if (clashes_.Clashes(stored)) {
        note = clashes_.Warning(stored, [this](int other) {
            return std::string_view(rows_[static_cast<std::size_t>(other)][Mac]);
        });
    }
    if (const std::string places = twoSources_.Note(rows_[static_cast<std::size_t>(stored)][Mac]);
        !places.empty()) {
        note += note.empty() ? places : "\n" + places;
    }
    if (note.empty()) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        // As plain text: a tool tip would take a MAC holding markup as rich text.
        return Qt::convertFromPlainText(platform::FromBytes(note));
    }
    // Without widgets (the command line) there is no style to draw the icon.
    if (warningIcon_.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        warningIcon_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return warningIcon_;
}

QVariant ApplianceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kTitles[kColumnCount] = {"MAC Address",   "Config Port", "IP Address",
                                                      "Net Mask",      "Gateway",     "ServerRef",
                                                      "Secure Config", "Interface"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    return QString::fromLatin1(kTitles[section]);
}
