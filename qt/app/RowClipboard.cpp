/*
 * Builds one row's clipboard data in two forms, plain text and an HTML table with the header, as a
 * new object the caller takes over.
 */
#include "app/RowClipboard.h"

#include <QMimeData>

#include "core/RowCopy.h"
#include "platform/Latin1.h"

QMimeData* RowMimeData(const std::vector<std::string>& header,
                       const std::vector<std::string>& cells) {
    auto* data = new QMimeData;
    data->setText(platform::FromBytes(core::row_copy::PlainText(cells)));
    data->setHtml(platform::FromBytes(core::row_copy::HtmlTable(header, cells)));
    return data;
}
