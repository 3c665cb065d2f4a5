#pragma once

#include <QStringList>

class QMimeData;

// What Copy puts in the clipboard for one table row: the cells tab-separated as plain text, and
// an HTML table with the header line for pasting into a spreadsheet or a document.
QMimeData* RowMimeData(const QStringList& header, const QStringList& cells);
