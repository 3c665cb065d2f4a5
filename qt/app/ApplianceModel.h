#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QTimer>
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/AddressClashes.h"
#include "app/TwoSourceMark.h"

// The appliance list's rows: one per MAC, found without regard to ASCII letter case, shown in
// ascending order of their captions (the MAC as first received) by the locale-aware comparison.
// A new row sorts after the rows whose captions compare equal to it, as a stable re-sort of the
// whole list with it appended would place it.
//
// Rows are kept as the Latin-1 bytes they arrived as. New rows wait until the event loop comes
// round (or FlushPendingRows()) and are then inserted in groups, so that a burst of replies does
// not cost one insertion per row in the views; the next reply for the same MAC finds them at once.
//
// A MAC whose IP address another MAC claims too, or whose replies came from two places, carries
// a warning icon and tool tip in its cell.
class ApplianceModel : public QAbstractTableModel {
public:
    enum Column {
        Mac,
        ConfigPort,
        ConfigIP,
        ConfigMask,
        Gateway,
        ServerRef,
        SecureConfig,
        Interface  // the card the last discovery reply arrived on
    };
    static constexpr int kColumnCount = 8;
    using Row = std::array<std::string, kColumnCount>;

    explicit ApplianceModel(QObject* parent = nullptr);

    // Writes every cell but the caption of the MAC's row, adding the row when there is none. The
    // caption of an existing row keeps the letter case in which it was first received.
    void AddOrRefresh(const Row& row);
    // Notes where a reply for `mac` came from; a MAC heard from two places gets a warning icon
    // and a tool tip naming both in its MAC cell.
    void RecordSource(const std::string& mac, const net::Arrival& arrival);
    // Removes every row, shown or waiting, in one reset. The sources heard stay.
    void Clear();
    // Shows the rows still waiting.
    void FlushPendingRows();

    // Where the row of `mac` (letter case ignored) is shown; -1 when it is not shown (yet).
    int ShownRowOf(const std::string& mac) const;
    // The shown row at `row`, 0 <= row < rowCount().
    const Row& RowAt(int row) const;
    QString Text(int row, Column column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant MacCellMark(int row, int role) const;
    // Where a caption goes among the shown rows: after every one that sorts before or equal.
    int UpperBound(const QString& caption) const;
    // The shown position of the stored row `stored`.
    int ShownPosition(int stored) const;
    // Repaints the MAC cells of the shown rows among the stored rows `stored`.
    void MarksChanged(const std::vector<int>& stored);

    std::vector<Row> rows_;   // in arrival order; those from `shownRows_` on are waiting
    std::vector<int> order_;  // indices into rows_, in shown order
    std::size_t shownRows_ = 0;
    // Stored rows by their MACs, letter case ignored; looked up by MAC. The set holds row indices
    // only, hashed and compared through rows_, so that no MAC is stored twice.
    struct FoldedMacHash {
        using is_transparent = void;
        const std::vector<Row>* rows;
        std::size_t operator()(std::string_view mac) const;
        std::size_t operator()(int stored) const;
    };
    struct FoldedMacEqual {
        using is_transparent = void;
        const std::vector<Row>* rows;
        std::string_view MacOf(int stored) const;
        bool operator()(std::string_view a, std::string_view b) const;
        bool operator()(int a, int b) const { return (*this)(MacOf(a), MacOf(b)); }
        bool operator()(std::string_view a, int b) const { return (*this)(a, MacOf(b)); }
        bool operator()(int a, std::string_view b) const { return (*this)(MacOf(a), b); }
    };
    std::unordered_set<int, FoldedMacHash, FoldedMacEqual> byFoldedMac_;
    QTimer flushTimer_;
    AddressClashes clashes_;     // by stored row
    mutable QIcon warningIcon_;  // made at first use, by the widgets' style
    TwoSourceMark twoSources_;
};
