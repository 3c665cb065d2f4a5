#pragma once

#include <QObject>
#include <limits>
#include <vector>

class QTreeView;

// Per-column width limits, which QHeaderView lacks (its limits are header-wide), and one column
// that takes whatever width the others leave, never less than its minimum.
class ColumnSizer : public QObject {
public:
    struct Limits {
        int column;
        int minimum = 0;
        int maximum = std::numeric_limits<int>::max();
    };

    ColumnSizer(QTreeView& list, std::vector<Limits> limits, int fillColumn, int fillMinimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int column, int newSize);
    void Fill();

    QTreeView& list_;
    std::vector<Limits> limits_;
    int fillColumn_;
    int fillMinimum_;
    bool adjusting_ = false;
};
