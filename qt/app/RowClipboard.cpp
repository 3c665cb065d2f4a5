#include "app/RowClipboard.h"

#include <QMimeData>

namespace {

QString HtmlRow(const QStringList& cells, const QString& tag) {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        row += QStringLiteral("<%1>%2</%1>").arg(tag, cell.toHtmlEscaped());
    }
    return row + QStringLiteral("</tr>");
}

}  // namespace

QMimeData* RowMimeData(const QStringList& header, const QStringList& cells) {
    auto* data = new QMimeData;
    data->setText(cells.join(QLatin1Char('\t')));
    data->setHtml(QStringLiteral("<table>") + HtmlRow(header, QStringLiteral("th")) +
                  HtmlRow(cells, QStringLiteral("td")) + QStringLiteral("</table>"));
    return data;
}
