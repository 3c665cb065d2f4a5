#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/TableExport.h"

class ApplianceTableProxy;
class QAbstractItemModel;
class QWidget;

// Actions > Export...: the rows the table shows, in its order, saved as CSV or JSON.
namespace export_command {

// The column titles of the appliance table, or of a view of it.
core::table_export::TextRow Header(const QAbstractItemModel& table);
// The shown rows' texts, in the table's order.
std::vector<core::table_export::TextRow> ShownRows(const ApplianceTableProxy& table);

// Writes `bytes` to a temporary file beside `path` and renames it to `path`, so that a failure
// leaves no half file. The system's reason on failure.
std::optional<QString> Save(const QString& path, const std::string& bytes);

// Asks for the file (its type picks the format), proposing a dated name in the folder of the
// last export, saves, and shows a failure in an error box.
void Run(QWidget& parent, const ApplianceTableProxy& table);

}  // namespace export_command
