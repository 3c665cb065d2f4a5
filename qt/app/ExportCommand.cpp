/*
 * Exports the rows the appliance table shows to a file chosen in Qt's save dialog. Run proposes a
 * path from the remembered folder and today's ISO date. It then settles the format from the chosen
 * name's extension, or else from the selected file type, and builds the bytes from Header and
 * ShownRows through core::table_export::Write. Save writes through QSaveFile and returns the error
 * text. Only a successful save makes the folder the remembered one for the next export.
 */
#include "app/ExportCommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/ApplianceModel.h"
#include "app/ApplianceTableProxy.h"
#include "app/QtSettings.h"
#include "core/ExportDestination.h"
#include "dialogs/MessageBoxes.h"
#include "platform/Latin1.h"

namespace export_command {

namespace {

// The filter texts also decide the format, compared below against selectedNameFilter.
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kJsonFilter = QStringLiteral("JSON files (*.json)");
// The settings are opened under the application's name on each use, both for the proposal and for
// remembering the folder.
QtSettings UserSettings() {
    return QtSettings(QCoreApplication::applicationName());
}

QString ProposedPath() {
    // The folders handed over are the Documents location and the home folder, with a test of
    // whether a folder exists.
    const core::export_destination::Folders folders{
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
        QDir::homePath().toStdString(),
        [](const std::string& folder) { return QDir(QString::fromStdString(folder)).exists(); }};
    return QString::fromStdString(core::export_destination::ProposedPath(
        UserSettings(), folders, QDate::currentDate().toString(Qt::ISODate).toStdString()));
}

}  // namespace

core::table_export::TextRow Header(const QAbstractItemModel& table) {
    core::table_export::TextRow header;
    // The column count comes from ApplianceModel::kColumnCount, not from the given model's
    // columnCount.
    for (int column = 0; column < ApplianceModel::kColumnCount; ++column) {
        header.push_back(platform::ToBytes(table.headerData(column, Qt::Horizontal).toString()));
    }
    return header;
}

std::vector<core::table_export::TextRow> ShownRows(const ApplianceTableProxy& table) {
    std::vector<core::table_export::TextRow> rows;
    rows.reserve(static_cast<std::size_t>(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        // Cells are read from the model's row at each shown place, so the export follows the
        // filter and the sort, with every cell in model column order.
        const ApplianceModel::Row& cells = table.Appliances().RowAt(table.ModelRow(row));
        rows.emplace_back(cells.begin(), cells.end());
    }
    return rows;
}

std::optional<QString> Save(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // A short write counts as a failure; the reason is read before cancelWriting discards the
    // temporary file, so the target stays as it was.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // commit replaces `path` with the written file; its failure is returned as well.
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

void Run(QWidget& parent, const ApplianceTableProxy& table) {
    QFileDialog dialog(&parent, QStringLiteral("Export"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({kCsvFilter, kJsonFilter});
    // The file type chooser swaps the proposed name's extension.
    dialog.selectFile(ProposedPath());
    // A cancelled dialog, or one with no file, ends the export without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    QString path = dialog.selectedFiles().first();
    // A name without a known extension gets the one of the chosen file type.
    std::optional<core::table_export::Format> format =
        core::table_export::FormatOfFile(path.toStdString());
    if (!format) {
        // Example: "hosts" with the JSON filter chosen becomes "hosts.json" and is written as
        // JSON, while "hosts.csv" stays CSV whatever filter is selected.
        const bool json = dialog.selectedNameFilter() == kJsonFilter;
        format = json ? core::table_export::Format::Json : core::table_export::Format::Csv;
        path += json ? QStringLiteral(".json") : QStringLiteral(".csv");
    }
    // The table is read only now, after the dialog closed, so rows that arrived while it was open
    // are included.
    const std::string bytes = core::table_export::Write(*format, Header(table), ShownRows(table));
    if (const std::optional<QString> reason = Save(path, bytes)) {
        dialogs::msgbox::ShowError(&parent,
                                   QStringLiteral("Could not export to %1: %2").arg(path, *reason));
        return;
    }
    // The folder is remembered only after a successful save, as the absolute folder of the final
    // path.
    QtSettings settings = UserSettings();
    core::export_destination::RememberFolder(settings,
                                             QFileInfo(path).absolutePath().toStdString());
}

}  // namespace export_command
