#include "app/ListHeader.h"

#include <QProxyStyle>
#include <QStyleOptionHeader>

#include "app/ScopeExit.h"

// Gives the header's own font metrics to the section sizes asked for while the header measures
// its height; everything else goes to the application's style unchanged.
class ListHeaderStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* header = dynamic_cast<const ListHeader*>(widget);
        const auto* section = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (type != CT_HeaderSection || header == nullptr || !header->measuringHeight_ ||
            section == nullptr) {
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
        QStyleOptionHeader regular = *section;
        regular.fontMetrics = header->fontMetrics();
        return QProxyStyle::sizeFromContents(type, &regular, size, widget);
    }
};

ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    auto* style = new ListHeaderStyle;
    style->setParent(this);
    setStyle(style);
}

QSize ListHeader::sizeHint() const {
    measuringHeight_ = true;
    const ScopeExit done([this] { measuringHeight_ = false; });
    return QHeaderView::sizeHint();
}
