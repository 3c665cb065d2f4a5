#pragma once

#include <QHeaderView>

// The appliance list's column header. Qt measures a header's sections in bold, for sections
// highlighted with the selection, which this list never does; for the header's height alone that
// loads a second face of the font at start-up. The height is measured in the header's own face,
// whose line height is the bold one's; fitting a column to its contents still measures in bold.
class ListHeader : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    friend class ListHeaderStyle;
    mutable bool measuringHeight_ = false;
};
