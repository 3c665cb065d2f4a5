/*
 * Keeps the list's column widths inside per-column limits and stretches one fill column over the
 * viewport's remaining width. User resizes arrive through the header's sectionResized signal and
 * viewport resizes through the event filter, and both end in Fill. adjusting_ marks the sizer's
 * own resizeSection calls, so the signals they raise are ignored.
 */
#include "app/ColumnSizer.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

ColumnSizer::ColumnSizer(QTreeView& list, std::vector<core::ColumnLimit> limits, int fillColumn,
                         int fillMinimum)
    : QObject(&list),
      list_(list),
      limits_(std::move(limits)),
      fillColumn_(fillColumn),
      fillMinimum_(fillMinimum) {
    connect(list_.header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { SectionResized(column, newSize); });
    list_.viewport()->installEventFilter(this);
    Fill();
}

bool ColumnSizer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        Fill();
    }
    return QObject::eventFilter(watched, event);
}

void ColumnSizer::SectionResized(int column, int newSize) {
    if (adjusting_) {
        return;
    }
    const auto limit =
        std::find_if(limits_.begin(), limits_.end(),
                     [column](const core::ColumnLimit& l) { return l.column == column; });
    if (limit != limits_.end()) {
        // Example: limits of 50 to 200 and a drag to 230 put the section back at 200.
        const int clamped = std::clamp(newSize, limit->minimum, limit->maximum);
        if (clamped != newSize) {
            adjusting_ = true;
            list_.header()->resizeSection(column, clamped);
            adjusting_ = false;
        }
    }
    Fill();
}

void ColumnSizer::Fill() {
    QHeaderView& header = *list_.header();
    int others = 0;
    for (int column = 0; column < header.count(); ++column) {
        others += column == fillColumn_ ? 0 : header.sectionSize(column);
    }
    // Example: a 600-pixel viewport with 450 in the other columns gives the fill column 150, or
    // fillMinimum_ when that is larger.
    const int width = std::max(fillMinimum_, list_.viewport()->width() - others);
    if (header.sectionSize(fillColumn_) != width) {
        adjusting_ = true;
        header.resizeSection(fillColumn_, width);
        adjusting_ = false;
    }
}
