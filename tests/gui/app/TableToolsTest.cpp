// The table's tools for a long list: filter, sort by column, count, copy and export.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/ExportCommand.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Helpers that read the list through the view's model and drive the window with keys and mouse
// clicks, as a user would. The tests therefore check the rows as filtered and sorted, not as
// stored.
class TableToolsTest : public MainWindowTest {
protected:
    // The captions in the order the list shows them.
    QStringList shown() {
        captions();  // shows the rows waiting
        QStringList result;
        // Takes column 0, the MAC address, of each row the view's model holds, so the result
        // follows the current filter and sort order.
        for (int row = 0; row < list().model()->rowCount(); ++row) {
            result << list().model()->index(row, 0).data().toString();
        }
        return result;
    }
    QString count() {
        captions();
        // The text of the count label, for example "3 appliances" with no filter or "2 of 3 shown"
        // while filtering.
        return main().findChild<QLabel*>("CountPanel")->text();
    }
    // The field is made when the filter is first opened, as the user opens it.
    QLineEdit& filterField() {
        // Ctrl+F is only sent while no field exists yet; later calls just return the field that is
        // already there.
        if (main().findChild<QLineEdit*>("FilterField") == nullptr) {
            QTest::keyClick(&main(), Qt::Key_F, Qt::ControlModifier);
        }
        return *main().findChild<QLineEdit*>("FilterField");
    }
    QWidget& filterBar() { return *main().findChild<QWidget*>("FilterBar"); }
    void clickHeader(int column) {
        QHeaderView& header = *list().header();
        // Clicks 5 pixels inside the section's left edge at half the header's height.
        // sectionViewportPosition allows for scrolling, so the click lands on that column.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
    }
    // The row number indexes the view's model, so 1 means the second row as shown after filtering
    // and sorting.
    void selectShownRow(int row) { list().setCurrentIndex(list().model()->index(row, 0)); }

    // Three appliances told apart by every column.
    void discoverThree() {
        discovered({.mac = "02-00-00-00-00-01",
                    .ip = "10.0.0.10",
                    .serverRef = "Rack1-West",
                    .port = "8080"});
        discovered({.mac = "02-00-00-00-00-02",
                    .ip = "10.0.0.9",
                    .serverRef = "rack2-east",
                    .port = "443"});
        discovered(
            {.mac = "02-00-00-00-00-03", .ip = "9.200.0.1", .serverRef = "Lab", .port = "80"});
        captions();  // shows them
    }
};

TEST_F(TableToolsTest, FindFiltersOnAnyCellIgnoringCaseAndEscClearsIt) {
    discoverThree();
    EXPECT_EQ(count(), "3 appliances");
    EXPECT_FALSE(filterBar().isVisible());
    QTest::keyClick(&main(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(filterBar().isVisible());
    EXPECT_TRUE(filterField().hasFocus());

    // "RACK" matches "Rack1-West" and "rack2-east" in the ServerRef column despite the case
    // difference, but not "Lab".
    QTest::keyClicks(&filterField(), "RACK");
    EXPECT_EQ(shown(), QStringList({"02-00-00-00-00-01", "02-00-00-00-00-02"}));
    EXPECT_EQ(count(), "2 of 3 shown");
    filterField().setText("0.0.9");  // in the IP column only
    EXPECT_EQ(shown(), QStringList{"02-00-00-00-00-02"});

    // Rows arriving while filtered obey the filter, and the count follows.
    discovered({.mac = "02-00-00-00-00-04", .ip = "10.0.0.99"});
    discovered({.mac = "02-00-00-00-00-05", .ip = "172.16.0.1"});
    EXPECT_EQ(shown(), QStringList({"02-00-00-00-00-02", "02-00-00-00-00-04"}));
    EXPECT_EQ(count(), "2 of 5 shown");

    // A single Esc in the field both hides the bar and empties the field, so every row shows
    // again.
    QTest::keyClick(&filterField(), Qt::Key_Escape);
    EXPECT_FALSE(filterBar().isVisible());
    EXPECT_TRUE(filterField().text().isEmpty());
    EXPECT_EQ(shown().size(), 5);
    EXPECT_EQ(count(), "5 appliances");
}

TEST_F(TableToolsTest, HeaderClicksSortNumericallyReverseAndSurviveRescan) {
    discoverThree();
    // Gives non-numeric text in the IP and port columns, which each case below expects to sort
    // after all the numbers.
    discovered({.mac = "02-00-00-00-00-04", .ip = "not an address", .port = "none"});
    // Each column's first click is expected to sort ascending and the second to reverse it. The
    // descending order is therefore derived by reversing the ascending list instead of being
    // listed.
    const struct {
        int column;
        QStringList ascending;
    } cases[] = {
        // Numbers by value (10.0.0.9 before 10.0.0.10), then the texts that are not numbers.
        {2, {"02-00-00-00-00-03", "02-00-00-00-00-02", "02-00-00-00-00-01", "02-00-00-00-00-04"}},
        {1, {"02-00-00-00-00-03", "02-00-00-00-00-02", "02-00-00-00-00-01", "02-00-00-00-00-04"}},
        // Text in the locale's order (the C locale is pinned: upper case first).
        {5, {"02-00-00-00-00-03", "02-00-00-00-00-01", "02-00-00-00-00-04", "02-00-00-00-00-02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        clickHeader(c.column);
        EXPECT_EQ(shown(), c.ascending);
        clickHeader(c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(shown(), descending);
        clickHeader(c.column);  // ascending again for the next column's first click
    }

    clickHeader(2);
    clickHeader(2);  // by IP address, descending
    ASSERT_EQ(list().header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Rescan empties the list, but the descending IP sort set just before is expected to stay in
    // force for the rows that arrive afterwards.
    action("Rescan")->trigger();
    EXPECT_EQ(count(), "0 appliances");
    discovered({.mac = "02-00-00-00-00-0A", .ip = "10.0.0.2"});
    // With one row the count uses the singular "appliance".
    EXPECT_EQ(count(), "1 appliance");
    discovered({.mac = "02-00-00-00-00-0B", .ip = "10.0.0.30"});
    discovered({.mac = "02-00-00-00-00-0C", .ip = "10.0.0.4"});
    EXPECT_EQ(shown(),
              QStringList({"02-00-00-00-00-0B", "02-00-00-00-00-0C", "02-00-00-00-00-0A"}));
    // A new reply's row goes to its place in the current order.
    discovered({.mac = "02-00-00-00-00-0D", .ip = "10.0.0.5"});
    EXPECT_EQ(shown(), QStringList({"02-00-00-00-00-0B", "02-00-00-00-00-0D", "02-00-00-00-00-0C",
                                    "02-00-00-00-00-0A"}));
}

TEST_F(TableToolsTest, ARefreshedRowMovesToItsNewPlaceAndObeysTheFilter) {
    discoverThree();
    clickHeader(2);  // by IP address: 9.200.0.1, 10.0.0.9, 10.0.0.10
    filterField().setText("east");
    EXPECT_EQ(shown(), QStringList{"02-00-00-00-00-02"});
    discovered({.mac = "02-00-00-00-00-03", .ip = "10.0.0.11", .serverRef = "Lab-East"});
    discovered({.mac = "02-00-00-00-00-02", .ip = "10.0.0.12", .serverRef = "rack2-east"});
    EXPECT_EQ(shown(), QStringList({"02-00-00-00-00-03", "02-00-00-00-00-02"}));
    filterField().clear();
    EXPECT_EQ(shown(),
              QStringList({"02-00-00-00-00-01", "02-00-00-00-00-03", "02-00-00-00-00-02"}));
}

TEST_F(TableToolsTest, CommandsActOnTheSelectedRowWhateverItsPlaceInTheTable) {
    discoverThree();
    clickHeader(2);
    clickHeader(2);  // by IP address, descending: 10.0.0.10, 10.0.0.9, 9.200.0.1
    filterField().setText("10.0.0");
    selectShownRow(1);
    action("Connect")->trigger();
    ASSERT_EQ(opened_.size(), 1u);
    // Connect builds an https URL from the selected row's address and its port, 443 here.
    EXPECT_EQ(opened_[0].toString(), "https://10.0.0.9:443");
    action("CopyMac")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "02-00-00-00-00-02");
    action("CopyIp")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "10.0.0.9");
}

TEST_F(TableToolsTest, CtrlCCopiesTheRowAsTabSeparatedTextAndAsAnHtmlTable) {
    // The ampersand and angle brackets test escaping: the plain text keeps them as they are, while
    // the HTML turns them into entities.
    discovered({.serverRef = "A&B <Rack>"});
    ASSERT_TRUE(select("02-1A-2B-3C-4D-5E"));
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Eight cells in column order, separated by tabs. The last cell, Interface, is empty, so the
    // text ends in a tab with no newline.
    EXPECT_EQ(data->text(),
              "02-1A-2B-3C-4D-5E\t27374\t192.168.10.20\t255.255.255.0\t192.168.10.1\tA&B "
              "<Rack>\tYes\t");
    // The HTML table puts a row of column captions before the data row.
    EXPECT_EQ(data->html(),
              "<table><tr><th>MAC Address</th><th>Config Port</th><th>IP Address</th>"
              "<th>Net Mask</th><th>Gateway</th><th>ServerRef</th><th>Secure "
              "Config</th><th>Interface</th></tr>"
              "<tr><td>02-1A-2B-3C-4D-5E</td><td>27374</td><td>192.168.10.20</td>"
              "<td>255.255.255.0</td><td>192.168.10.1</td><td>A&amp;B &lt;Rack&gt;</td>"
              "<td>Yes</td><td></td></tr></table>");
}

TEST_F(TableToolsTest, NewCommandsHaveShortcutsApartFromTheOthersAndSeparateMenuAccessKeys) {
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"Find", QKeySequence::Find},
        {"Copy", QKeySequence::Copy},
        {"CopyIp", Qt::CTRL | Qt::SHIFT | Qt::Key_C},
        {"CopyMac", Qt::CTRL | Qt::SHIFT | Qt::Key_M},
        {"Export", Qt::CTRL | Qt::Key_E},
    };
    QList<QKeySequence> taken;
    // Every non-empty shortcut among the window's actions must be unique. The object name in the
    // failure message shows which action clashes.
    for (QAction* each : main().actions()) {
        if (!each->shortcut().isEmpty()) {
            EXPECT_FALSE(taken.contains(each->shortcut())) << each->objectName().toStdString();
            taken << each->shortcut();
        }
    }
    for (const auto& [name, shortcut] : shortcuts) {
        EXPECT_EQ(action(name)->shortcut(), shortcut) << name;
    }
    // The new entries take access keys no other entry of their menu uses.
    for (QMenu* menu : main().findChildren<QMenu*>()) {
        QList<QChar> keys;
        for (QAction* entry : menu->actions()) {
            // The access key is the character after the first '&'; a trailing '&' has no key and
            // is skipped. Keys are lower-cased, so "&F" and "&f" count as the same key.
            const qsizetype mark = entry->text().indexOf('&');
            if (mark >= 0 && mark + 1 < entry->text().size()) {
                keys << entry->text().at(mark + 1).toLower();
            }
        }
        for (const char* name : {"Find", "CopyIp", "CopyMac", "Export"}) {
            const QString text = action(name)->text();
            if (menu->actions().contains(action(name))) {
                // The entry's own key is already in `keys`, so exactly one match means no other
                // entry in that menu shares it. Menus that do not hold the action are skipped.
                EXPECT_EQ(keys.count(text.at(text.indexOf('&') + 1).toLower()), 1) << name;
            }
        }
    }
}

class ExportTest : public TableToolsTest {
protected:
    // The remembered export folder goes to a settings file of the test's own.
    ExportTest() {
        // settings_ is a member, so it already exists when this body runs. Pointing user-scope
        // native settings at it keeps the remembered folder away from the user's real settings and
        // stops it carrying over between runs.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    QTemporaryDir settings_;
    QTemporaryDir folder_;
    QString proposed_;  // the file the last export dialog proposed
    QString path(const char* name) { return folder_.filePath(QString::fromLatin1(name)); }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Runs Export and answers its file dialog with `file` (none: the proposed one) and the file
    // type `filter`.
    void exportTo(const QString& file, int filter = 0) {
        driver_.onNextModal([this, file, filter](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "expected the export dialog";
            // value(0) gives an empty string when nothing is selected, instead of failing.
            proposed_ = dialog->selectedFiles().value(0);
            dialog->selectNameFilter(dialog->nameFilters().value(filter));
            if (!file.isEmpty()) {
                dialog->selectFile(file);
            }
            static_cast<QDialog*>(dialog)->accept();  // the file dialog checks the name first
        });
        action("Export")->trigger();
        // A failed ASSERT inside the handler only returns from the lambda, so whether the dialog
        // was handled is checked again here.
        ASSERT_TRUE(driver_.waitUntilDone());
    }
};

TEST_F(ExportTest, SavesTheShownRowsInTheirOrderAsCsvOrJsonByFileType) {
    discoverThree();
    // The quotes and comma force CSV quoting with doubled quotes, and the byte 0xE9 is expected in
    // the file as the UTF-8 pair C3 A9.
    discovered({.mac = "02-00-00-00-00-04", .ip = "10.0.0.1", .serverRef = "\"Q\", caf\xe9"});
    clickHeader(2);
    filterField().setText("10.0.0.");
    exportTo(path("list.csv"));
    EXPECT_EQ(contents(path("list.csv")),
              "MAC Address,Config Port,IP Address,Net Mask,Gateway,ServerRef,Secure Config,"
              "Interface\r\n"
              "02-00-00-00-00-04,27374,10.0.0.1,255.255.255.0,192.168.10.1,\"\"\"Q\"\", "
              "caf\xc3\xa9\",Yes,\r\n"
              "02-00-00-00-00-02,443,10.0.0.9,255.255.255.0,192.168.10.1,rack2-east,Yes,\r\n"
              "02-00-00-00-00-01,8080,10.0.0.10,255.255.255.0,192.168.10.1,Rack1-West,Yes,\r\n");

    filterField().setText("rack2");
    exportTo(path("list"), 1);  // no extension: the chosen file type decides, and names it
    // One object per shown row, keyed by column caption, with every value written as a string, the
    // port included.
    EXPECT_EQ(contents(path("list.json")),
              "[\n  {\"MAC Address\": \"02-00-00-00-00-02\", \"Config Port\": \"443\", "
              "\"IP Address\": \"10.0.0.9\", \"Net Mask\": \"255.255.255.0\", "
              "\"Gateway\": \"192.168.10.1\", \"ServerRef\": \"rack2-east\", "
              "\"Secure Config\": \"Yes\", \"Interface\": \"\"}\n]\n");
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"list.csv", "list.json"}));
    // No message box was shown, so both saves succeeded without a prompt.
    EXPECT_TRUE(driver_.boxes.empty());
}

TEST_F(ExportTest, ProposesTodaysNameInTheFolderOfTheLastExport) {
    discoverThree();
    const QString name = "appliances-" + QDate::currentDate().toString(Qt::ISODate);
    exportTo(path("list.csv"));
    // With no export yet, in the documents folder (the home folder when there is none).
    EXPECT_EQ(QFileInfo(proposed_).fileName(), name + ".csv");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QFileInfo(proposed_).absolutePath(),
              QDir(documents).exists() ? documents : QDir::homePath());

    // The proposal now points at folder_, where the last export went, and keeps today's name and
    // the .csv extension. The file saved as JSON gets .json instead.
    exportTo(QString(), 1);  // the proposal as it stands, as JSON
    EXPECT_EQ(proposed_, folder_.filePath(name + ".csv"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files),
              QStringList({name + ".json", "list.csv"}));
    EXPECT_TRUE(driver_.boxes.empty());
}

TEST_F(ExportTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    QFile old(path("list.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // A folder that is a file: the temporary file cannot be made, whoever runs the test.
    const std::optional<QString> reason =
        export_command::Save(path("list.csv") + "/inner.csv", "new contents");
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_EQ(contents(path("list.csv")), "old contents");

    EXPECT_EQ(export_command::Save(path("list.csv"), "new contents"), std::nullopt);
    EXPECT_EQ(contents(path("list.csv")), "new contents");
    // Only list.csv is left, so neither save left a temporary file behind.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"list.csv"});
}

}  // namespace
