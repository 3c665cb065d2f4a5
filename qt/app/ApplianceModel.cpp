/*
 * Presents core::ApplianceList to Qt views as a flat QAbstractTableModel. Counts, cell texts and
 * header titles are read from the list and converted with platform::FromBytes. The model registers
 * as the list's observer for its whole lifetime, and only the MAC column carries a warning icon
 * and a tool tip.
 */
#include "app/ApplianceModel.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>

#include "platform/Latin1.h"

// timers_ and collator_ are declared before list_, so they are already constructed when the list
// receives them.
ApplianceModel::ApplianceModel(QObject* parent) : RowSignals(parent), list_(timers_, collator_) {
    list_.AddObserver(*this);
}

ApplianceModel::~ApplianceModel() {
    // Unregistering here leaves the list with no reference to this model once the model is gone.
    list_.RemoveObserver(*this);
}

QString ApplianceModel::Text(int row, Column column) const {
    return platform::FromBytes(RowAt(row)[column]);
}

int ApplianceModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : list_.Count();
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
    // Every other role and column reads as empty.
    if (index.column() == Mac && (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        return MacCellMark(index.row(), role);
    }
    return {};
}

QVariant ApplianceModel::MacCellMark(int row, int role) const {
    const std::string note = list_.MarkNote(row);
    // An empty note means no mark, so the cell gets neither icon nor tool tip.
    if (note.empty()) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        // As plain text: a tool tip would take a MAC holding markup as rich text.
        return Qt::convertFromPlainText(platform::FromBytes(note));
    }
    // Without widgets (the command line) there is no style to draw the icon.
    if (warningIcon_.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The icon is fetched once and cached in the mutable member. Without a QApplication it
        // stays null and a null icon is returned.
        warningIcon_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return warningIcon_;
}

QVariant ApplianceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    // section was checked against the column range above, so this index is in bounds.
    const std::string_view title = core::kColumnTitles[static_cast<std::size_t>(section)];
    return platform::FromBytes(title);
}
