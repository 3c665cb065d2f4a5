#pragma once

#include <QObject>
#include <vector>

#include "core/ColumnWidths.h"

class QTreeView;

// Per-column width limits, which QHeaderView lacks (its limits are header-wide), and one column
// that takes whatever width the others leave, never less than its minimum.
class ColumnSizer : public QObject {
public:
    ColumnSizer(QTreeView& list, std::vector<core::ColumnLimit> limits, int fillColumn,
                int fillMinimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int column, int newSize);
    void Fill();

    QTreeView& list_;
    std::vector<core::ColumnLimit> limits_;
    int fillColumn_;
    int fillMinimum_;
    bool adjusting_ = false;
};
