// The main window as start-up leaves it: actions, menus, toolbar, list columns, status bar, and
// how selection, Rescan, shortcuts and the PowerOff option change the actions.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
#include <optional>

#include "app/ApplianceModel.h"
#include "dialogs/frmAbout.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Each row is one action as start-up should leave it. An empty hint means the tool tip is the
// caption with its '&' removed, so "&About" is expected to show "About".
struct ActionRow {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
};

// There are eight actions. A default-constructed shortcut means the action has no key; Reboot,
// PowerOff, FactoryDefaults and About have none. The start-up test also reuses these names to find
// the toolbar buttons.
const ActionRow kActions[] = {
    {"Rescan", "&Rescan", Qt::Key_F5, "Scan again"},
    {"Configure", "&Configure", Qt::Key_F2, "Configure Accelerator"},
    {"Connect", "&Connect", Qt::Key_F3, "Connect to Accelerator Web Console"},
    {"Reboot", "&Reboot", {}, "Reboot Accelerator"},
    {"PowerOff", "&Power Off", {}, "Power off Accelerator"},
    {"FactoryDefaults", "&Factory Defaults", {}, "Restore factory defaults"},
    {"About", "&About", {}, ""},
    {"Exit", "&Exit", Qt::Key_F10, ""},
};

// These five act on a selected appliance. They start disabled, and selecting a row enables them.
const char* const kApplianceActions[] = {"Connect", "Configure", "Reboot", "PowerOff",
                                         "FactoryDefaults"};

// Turns a menu's actions into their captions, with "-" for each separator, so a whole menu layout
// can be compared as one list.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

class MainWindowActionsTest : public MainWindowTest {
protected:
    bool enabled(const char* name) { return action(name)->isEnabled(); }
    // Toolbar buttons are named after their action with "Button" added, so "Rescan" looks up
    // "RescanButton". findChild gives nullptr when no such button exists.
    QToolButton* button(const char* name) {
        return main()
            .findChild<QToolBar*>("ToolBar1")
            ->findChild<QToolButton*>(QString::fromLatin1(name) + "Button");
    }
    // Collects, in toolbar order, the object names of the widgets whose slots are visible. A slot
    // without a widget is skipped, so only named buttons and the named separator appear.
    QStringList visibleToolbarItems() {
        QStringList items;
        for (QAction* slot : main().findChild<QToolBar*>("ToolBar1")->actions()) {
            QWidget* widget = main().findChild<QToolBar*>("ToolBar1")->widgetForAction(slot);
            if (slot->isVisible() && widget != nullptr) {
                items << widget->objectName();
            }
        }
        return items;
    }
};

TEST_F(MainWindowActionsTest, ActionsStartWithTheirCaptionsShortcutsHintsAndStates) {
    for (const ActionRow& expected : kActions) {
        SCOPED_TRACE(expected.name);
        QAction* a = action(expected.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), expected.caption);
        EXPECT_EQ(a->shortcut(), expected.shortcut);
        // With the empty hint of Exit, the expected tip is "&Exit" without the ampersand, which is
        // "Exit".
        EXPECT_EQ(a->toolTip(), expected.hint[0] != '\0' ? expected.hint : a->text().remove('&'));
        EXPECT_FALSE(a->isIconVisibleInMenu());
        // An action counts as an appliance action when its name matches one of the five in
        // kApplianceActions by string comparison.
        const bool applianceAction = std::find_if(std::begin(kApplianceActions),
                                                  std::end(kApplianceActions), [&](const char* n) {
                                                      return qstrcmp(n, expected.name) == 0;
                                                  }) != std::end(kApplianceActions);
        // Before any row is selected, only discovery, About and Exit are usable.
        EXPECT_EQ(a->isEnabled(), !applianceAction);
        // Without the option file, Power Off and Factory Defaults stay hidden.
        const bool optional = qstrcmp(expected.name, "PowerOff") == 0 ||
                              qstrcmp(expected.name, "FactoryDefaults") == 0;
        EXPECT_EQ(a->isVisible(), !optional);
    }
}

TEST_F(MainWindowActionsTest, WindowMenusToolbarAndStatusBarAreLaidOutAsDesigned) {
    EXPECT_EQ(main().windowTitle(), "Tolvarin Vantriel Discovery");
    EXPECT_EQ(main().size(), QSize(659, 375));
    EXPECT_EQ(Texts(main().findChild<QMenuBar*>("MainMenu1")->actions()),
              QStringList({"Actions", "Edit", "Help"}));
    const QList<QAction*> menus = main().findChild<QMenuBar*>("MainMenu1")->actions();
    // Separators ("-") part discovery, the appliance commands and the program's own.
    EXPECT_EQ(Texts(menus[0]->menu()->actions()),
              QStringList({"&Rescan", "&Interfaces", "-", "&Configure", "&Connect", "&Reboot",
                           "&Factory Defaults", "&Power Off", "-", "E&xport...", "&Exit"}));
    EXPECT_EQ(Texts(menus[1]->menu()->actions()),
              QStringList({"&Copy", "Copy &IP Address", "Copy &MAC Address", "-", "&Find..."}));
    EXPECT_EQ(Texts(menus[2]->menu()->actions()), QStringList({"&About"}));
    EXPECT_EQ(Texts(main().findChild<QMenu*>("PopupMenu1")->actions()),
              QStringList({"&Rescan", "&Configure", "&Connect", "&Reboot", "&Factory Defaults",
                           "&Power Off", "-", "Copy &IP Address", "Copy &MAC Address"}));

    // These are fixed pixel sizes the layout is expected to keep at the window's designed 659 by
    // 375.
    EXPECT_EQ(main().findChild<QToolBar*>("ToolBar1")->height(), 29);
    EXPECT_EQ(main().findChild<QToolBar*>("ToolBar1")->iconSize(), QSize(16, 16));
    EXPECT_EQ(main().findChild<QStatusBar*>("StatusBar1")->height(), 19);
    EXPECT_EQ(main().StatusText(), app_->AboutForm().CopyrightText());
    EXPECT_FALSE(main().StatusText().isEmpty());
    // Start-up sends exactly one discovery, and its listener is left bound and active.
    EXPECT_EQ(sent(), std::vector<std::string>{"DISCOVER REQUEST%%%"});
    EXPECT_TRUE(main().Scanned1().Active());
}

TEST_F(MainWindowActionsTest, ToolbarButtonsKeepTheirOwnHints) {
    // The buttons' hints say "QBX" where the matching actions say "Accelerator". For example, the
    // Configure action shows "Configure Accelerator" while its button shows "Configure QBX", so
    // buttons do not copy their action's tool tip.
    const std::pair<const char*, const char*> hints[] = {
        {"Rescan", "Scan again"},
        {"Configure", "Configure QBX"},
        {"Connect", "Connect to QBX Web Console"},
        {"Reboot", "Reboot QBX"},
        {"PowerOff", "Power off QBX"},
        {"FactoryDefaults", "Restore factory defaults"},
    };
    discovered({});
    ASSERT_TRUE(select("02-1A-2B-3C-4D-5E"));  // changes the actions the buttons follow
    for (const auto& [name, hint] : hints) {
        SCOPED_TRACE(name);
        ASSERT_NE(button(name), nullptr);
        EXPECT_EQ(button(name)->toolTip(), hint);
        // A button still follows its action's enabled state, even though its tip is its own.
        EXPECT_EQ(button(name)->isEnabled(), action(name)->isEnabled());
        EXPECT_TRUE(button(name)->autoRaise());
        EXPECT_FALSE(button(name)->icon().isNull());
    }
    const auto* separator =
        main().findChild<QToolBar*>("ToolBar1")->findChild<QFrame*>("ToolBar1Separator");
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->width(), 8);
}

TEST_F(MainWindowActionsTest, PowerOffOptionShowsTwoActionsInMenusAndToolbar) {
    // A value turns the option on when, as these cases show, it is a nonzero decimal integer, with
    // an optional sign, that fits in 32 bits. For example, "PowerOff=4294967295" shows the
    // actions, but "4294967296", "0x1", "1.0", "yes" and an empty value do not. Another key such
    // as "Other=1" has no effect.
    const struct {
        std::optional<std::string> lines;
        bool visible;
    } cases[] = {
        {std::nullopt, false},          {"PowerOff=0", false},   {"PowerOff=1", true},
        {"PowerOff=-1", true},          {"PowerOff=+7", true},   {"PowerOff=4294967295", true},
        {"PowerOff=4294967296", false}, {"PowerOff=yes", false}, {"PowerOff=1.0", false},
        {"PowerOff=", false},           {"PowerOff=0x1", false}, {"Other=1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.value_or("<no file>"));
        // The nullopt case stands for no option file at all.
        WriteOptionFile(c.lines);
        // The file is read again for each case, so visibility comes from this case's file and not
        // from the previous one.
        main().ReadRegistryOptions();
        EXPECT_EQ(action("PowerOff")->isVisible(), c.visible);
        EXPECT_EQ(action("FactoryDefaults")->isVisible(), c.visible);
        // Even when shown, Power Off stays disabled because nothing is selected.
        EXPECT_FALSE(action("PowerOff")->isEnabled());
        // The separator stays visible in both layouts. When the option is on, it sits between
        // Power Off and Factory Defaults.
        const QStringList shown =
            c.visible ? QStringList{"RescanButton",         "ConfigureButton", "ConnectButton",
                                    "RebootButton",         "PowerOffButton",  "ToolBar1Separator",
                                    "FactoryDefaultsButton"}
                      : QStringList{"RescanButton", "ConfigureButton", "ConnectButton",
                                    "RebootButton", "ToolBar1Separator"};
        EXPECT_EQ(visibleToolbarItems(), shown);
        // Polled rather than read once, so the check passes as soon as the button's own visibility
        // matches the action.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button("PowerOff")->isVisible() == c.visible; }));
    }
}

TEST_F(MainWindowActionsTest, SelectionEnablesTheApplianceActionsAndAnEmptyClickDisablesThem) {
    // Qt reports a hidden action as disabled, so the two optional ones are shown here.
    WriteOptionFile("PowerOff=1");
    main().ReadRegistryOptions();
    discovered({});
    ASSERT_TRUE(select("02-1A-2B-3C-4D-5E"));
    for (const char* name : kApplianceActions) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    QWidget* viewport = list().viewport();
    // A click five pixels above the viewport's bottom edge lands below the only row, on no item.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));
    EXPECT_FALSE(list().selectionModel()->hasSelection());
    for (const char* name : kApplianceActions) {
        EXPECT_FALSE(enabled(name)) << name;
    }
}

TEST_F(MainWindowActionsTest, RescanEmptiesTheTableAndBroadcastsAgain) {
    discovered({});
    discovered({.mac = "02-00-00-00-00-01"});
    ASSERT_TRUE(select("02-1A-2B-3C-4D-5E"));
    action("Rescan")->trigger();
    EXPECT_TRUE(captions().isEmpty());
    // Two discoveries have gone out: the one from start-up and the one from Rescan.
    EXPECT_EQ(sent(), std::vector<std::string>(2, "DISCOVER REQUEST%%%"));
    for (const char* name : {"Connect", "Configure", "PowerOff", "FactoryDefaults"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    // The list reports the removal of the selected row as a change of selection.
    EXPECT_FALSE(enabled("Reboot"));
    // The same MAC comes back as a new row.
    discovered({});
    EXPECT_EQ(captions(), QStringList{"02-1A-2B-3C-4D-5E"});
}

// Many rows with the last one current is the setup in which clearing could move the current row
// through the others one by one. The signal counts below catch that.
TEST_F(MainWindowActionsTest, RescanOfAManyRowTableWithTheLastRowCurrentClearsItAll) {
    constexpr int kRows = 20000;
    for (int i = 0; i < kRows; ++i) {
        char mac[18];
        // The MAC is built from the row number's high and low bytes, so i = 300 gives
        // "02-00-00-00-01-2C". Every value below 65536 is distinct, so each reply adds a new row.
        std::snprintf(mac, sizeof mac, "02-00-00-00-%02X-%02X", i >> 8, i & 0xFF);
        discovered({.mac = mac});
    }
    ASSERT_EQ(captions().size(), kRows);
    const QString last = captions().back();
    ASSERT_TRUE(select(last));
    // Scrolls the current last row into view before Rescan.
    list().scrollTo(list().currentIndex());
    // Straight to no selection and no current row: never through the other rows.
    int selectionChanges = 0;
    int currentChanges = 0;
    const QObject counting;  // ends the counting with the test
    QObject::connect(list().selectionModel(), &QItemSelectionModel::selectionChanged, &counting,
                     [&] { ++selectionChanges; });
    QObject::connect(list().selectionModel(), &QItemSelectionModel::currentChanged, &counting,
                     [&] { ++currentChanges; });

    action("Rescan")->trigger();
    // At most one signal of each kind is allowed. A signal for each row passed on the way to empty
    // would push the counts far higher.
    EXPECT_LE(selectionChanges, 1);
    EXPECT_LE(currentChanges, 1);
    EXPECT_EQ(list().model()->rowCount(), 0);
    EXPECT_FALSE(list().selectionModel()->hasSelection());
    EXPECT_FALSE(list().currentIndex().isValid());
    // Reboot follows the selection, so an empty table leaves it disabled.
    EXPECT_FALSE(enabled("Reboot"));

    // The table works on: a reply shows as the only row and can be selected.
    discovered({});
    EXPECT_EQ(captions(), QStringList{"02-1A-2B-3C-4D-5E"});
    EXPECT_TRUE(select("02-1A-2B-3C-4D-5E"));
    EXPECT_TRUE(enabled("Connect"));
}

TEST_F(MainWindowActionsTest, TheCurrentRowIsAlwaysTheSelectedOne) {
    list().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().hasFocus(); }));
    discovered({.mac = "02-00-00-00-00-02"});
    discovered({.mac = "02-00-00-00-00-01"});
    QTest::qWait(20);  // rows shown, the view laid out and painted
    // Rows added by replies set no current row and select nothing.
    EXPECT_FALSE(list().currentIndex().isValid());
    EXPECT_FALSE(list().selectionModel()->hasSelection());

    // With no current row, Down makes row 0 current. Because the current row is always the
    // selected one, row 0 becomes selected and the appliance actions come on.
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(list().currentIndex().row(), 0);
    EXPECT_TRUE(list().selectionModel()->isRowSelected(0));
    EXPECT_TRUE(enabled("Connect"));

    // A click below the rows clears the selection and with it the current row.
    QWidget* viewport = list().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));
    EXPECT_FALSE(list().selectionModel()->hasSelection());
    EXPECT_FALSE(list().currentIndex().isValid());
    // Home after the clear makes row 0 current again, and selects it with it.
    QTest::keyClick(&list(), Qt::Key_Home);
    EXPECT_TRUE(list().selectionModel()->isRowSelected(0));
}

TEST_F(MainWindowActionsTest, ShortcutsRunOnlyEnabledActions) {
    QTest::keyClick(&main(), Qt::Key_F5);
    // F5 runs Rescan, adding a second discovery to the one from start-up.
    EXPECT_EQ(sent().size(), 2u);
    QTest::keyClick(&main(), Qt::Key_F3);  // Connect is disabled: no message box, nothing opened
    EXPECT_TRUE(opened_.empty());
    discovered({});
    ASSERT_TRUE(select("02-1A-2B-3C-4D-5E"));
    QTest::keyClick(&main(), Qt::Key_F3);
    EXPECT_EQ(opened_.size(), 1u);
    // F10 runs Exit, which closes the window.
    QTest::keyClick(&main(), Qt::Key_F10);
    EXPECT_FALSE(main().isVisible());
}

TEST_F(MainWindowActionsTest, AltAndAMenusInitialOpensItAndTheCaptionsStayUnmarked) {
    const std::pair<Qt::Key, QString> menus[] = {
        {Qt::Key_A, "Actions"}, {Qt::Key_E, "Edit"}, {Qt::Key_H, "Help"}};
    for (const auto& [key, caption] : menus) {
        SCOPED_TRACE(caption.toStdString());
        // Alt with the menu's initial letter opens that menu even though the captions carry no '&'
        // mark.
        QTest::keyClick(&main(), key, Qt::AltModifier);
        QAction* opened = main().menuBar()->activeAction();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->text(), caption);
        EXPECT_TRUE(opened->menu()->isVisible());
        opened->menu()->close();
    }
}

// What a screen reader says: every control has a name, and the count is in the count panel's
// name and the list's description once the rows settle, at once when Rescan empties the list.
TEST_F(MainWindowActionsTest, TheControlsAreNamedAndTheCountIsHeard) {
    // Returns the text a screen reader would get for the object: its accessible name by default,
    // or another text kind such as the description.
    const auto said = [](QObject* object, QAccessible::Text text = QAccessible::Name) {
        return QAccessible::queryAccessibleInterface(object)->text(text);
    };
    // The field and its clear button are made when the filter is first opened.
    QTest::keyClick(&main(), Qt::Key_F, Qt::ControlModifier);
    auto* filter = main().findChild<QLineEdit*>("FilterField");
    // The list, the toolbar and the filter's clear button must each carry a non-empty accessible
    // name.
    for (QObject* control : {static_cast<QObject*>(&list()),
                             static_cast<QObject*>(main().findChild<QToolBar*>("ToolBar1")),
                             static_cast<QObject*>(filter->findChild<QToolButton*>())}) {
        EXPECT_FALSE(said(control).isEmpty()) << control->metaObject()->className();
    }
    QObject* count = main().findChild<QObject*>("CountPanel");
    discovered({});
    discovered({.mac = "02-00-5E-00-53-01"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return said(count) == "2 appliances"; }));
    EXPECT_EQ(said(&list(), QAccessible::Description), "2 appliances");
    QTest::keyClick(&main(), Qt::Key_F5);
    // After F5, the count is read at once without polling: Rescan updates both texts immediately.
    EXPECT_EQ(said(count), "0 appliances");
    EXPECT_EQ(said(&list(), QAccessible::Description), "0 appliances");
}

TEST_F(MainWindowActionsTest, AboutShowsTheAboutBoxWithoutWaiting) {
    action("About")->trigger();
    EXPECT_TRUE(app_->AboutForm().isVisible());
    // With no active modal widget, the About box is shown without blocking the window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowActionsTest, ColumnsHaveTheirTitlesWidthsAndLimits) {
    QTreeView& list = this->list();
    QHeaderView& header = *list.header();
    const QStringList titles = {"MAC Address", "Config Port", "IP Address",    "Net Mask",
                                "Gateway",     "ServerRef",   "Secure Config", "Interface"};
    ASSERT_EQ(list.model()->columnCount(), 8);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(list.model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    }
    // These are the designed widths of the first five columns: MAC, Config Port, IP, Net Mask and
    // Gateway.
    const int designed[] = {110, 70, 100, 100, 100};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(header.sectionSize(column), designed[column]) << column;
    }
    // The Secure Config column starts at zero width.
    EXPECT_EQ(header.sectionSize(6), 0);
    EXPECT_EQ(header.sectionSize(7), 160);
    // The other columns add up to 640 pixels.
    const int others = 110 + 70 + 100 + 100 + 100 + 160;
    // ServerRef takes what is left of the viewport, at least 80 pixels. A 620-pixel viewport would
    // give max(80, -20), which is 80.
    EXPECT_EQ(header.sectionSize(5), std::max(80, list.viewport()->width() - others));

    const struct {
        int column, requested, expected;
    } drags[] = {{0, 90, 100}, {0, 200, 150}, {0, 130, 130}, {6, 50, 1}, {6, 1, 1}, {1, 10, 10}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.column << " -> " << drag.requested);
        header.resizeSection(drag.column, drag.requested);
        EXPECT_EQ(header.sectionSize(drag.column), drag.expected);
    }
    // The server reference column takes what the others leave, never less than 80 pixels.
    const auto fillWidth = [&] {
        int rest = list.viewport()->width();
        for (int column : {0, 1, 2, 3, 4, 6, 7}) {
            rest -= header.sectionSize(column);
        }
        return std::max(80, rest);
    };
    // The window is resized wide, narrow, and back to its designed width, to check that the fill
    // column follows each change.
    for (const int windowWidth : {900, 300, 659}) {
        SCOPED_TRACE(windowWidth);
        main().resize(windowWidth, 375);
        EXPECT_TRUE(QTest::qWaitFor([&] { return header.sectionSize(5) == fillWidth(); }));
        // With the Interface column, the designed width leaves the server reference its minimum.
        EXPECT_EQ(header.sectionSize(5) == 80, windowWidth != 900);
    }
}

// The list's header measures its height in its own face, not in bold as Qt's header does: it is
// as high as Qt's header with the same font and titles, and fits columns to their titles alike.
TEST_F(MainWindowActionsTest, TheHeaderIsAsHighAsQtsOwnAndFitsColumnsAlike) {
    // A stock QHeaderView is given the same font, alignment, sort indicator and model. Any
    // difference in height or section hints then comes from the list's own header alone.
    QHeaderView& header = *list().header();
    QHeaderView stock(Qt::Horizontal);
    stock.setFont(header.font());
    stock.setDefaultAlignment(header.defaultAlignment());
    stock.setSortIndicatorShown(header.isSortIndicatorShown());
    stock.setModel(header.model());
    EXPECT_EQ(header.height(), stock.sizeHint().height());
    for (int column = 0; column < header.count(); ++column) {
        EXPECT_EQ(header.sectionSizeHint(column), stock.sectionSizeHint(column)) << column;
    }
}

TEST_F(MainWindowActionsTest, ListSelectsWholeRowsOneAtATimeWithoutEditing) {
    const QTreeView& list = this->list();
    EXPECT_TRUE(list.uniformRowHeights());
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list.rootIsDecorated());
}

TEST_F(MainWindowActionsTest, APortInUseIsReportedAtOnceAndTheWindowStillWorks) {
    MainWindowSettings settings;
    settings.listenAddress = "127.0.0.1";
    // The second window asks for the exact address and port the fixture's window already holds, so
    // its bind fails.
    settings.listenPort = main().Scanned1().binding().localPort;
    // The answer is queued before construction because the error box appears while the window is
    // being built.
    driver_.answerNextBox(QMessageBox::Ok);
    TMain second(client(), settings);
    ASSERT_TRUE(driver_.waitUntilDone());
    ASSERT_EQ(driver_.boxes.size(), 1u);
    EXPECT_EQ(driver_.boxes[0].title, "Tolvarin Vantriel Discovery");
    EXPECT_EQ(driver_.boxes[0].text, "Could not bind socket. Address and port are already in use.");
    EXPECT_EQ(driver_.boxes[0].icon, QMessageBox::Critical);
    // The failed bind leaves the listener inactive.
    EXPECT_FALSE(second.Scanned1().Active());
    // Sending does not depend on the listener, so Rescan still broadcasts.
    second.RescanExecute();
    EXPECT_EQ(lastSent(), "DISCOVER REQUEST%%%");
}

TEST(StartUpTest, ToolbarButtonsShowTheirActionsStateFromTheFirstPaint) {
    WriteOptionFile("PowerOff=1");
    MainWindowSettings settings;
    settings.listenAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port.
    settings.listenPort = 0;
    Application app(std::make_unique<RecordingSender>(std::make_shared<RecordingSender::Log>()),
                    settings);
    app.Start();
    // Waiting for exposure means the buttons have been painted at least once before their state is
    // read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.Main()));
    for (const ActionRow& row : kActions) {
        const auto* button =
            app.Main().findChild<QToolButton*>(QString::fromLatin1(row.name) + "Button");
        if (button == nullptr) {
            continue;  // About and Exit are in the menu only
        }
        SCOPED_TRACE(row.name);
        const QAction* action = app.Main().findChild<QAction*>(row.name);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), action->isEnabled());
    }
    EXPECT_FALSE(app.Main().findChild<QToolButton*>("PowerOffButton")->isEnabled());
    EXPECT_FALSE(app.Main().findChild<QToolButton*>("FactoryDefaultsButton")->isEnabled());
    // Removes the option file so later tests start without it.
    WriteOptionFile(std::nullopt);
}

// The widgets are most of start-up's work: the first request goes out before them, once the
// listener is bound, and a reply arriving at once waits in the listener and reaches the table.
TEST(StartUpTest, TheFirstRequestLeavesBeforeTheWidgetsAndAnAnswerAtOnceIsListed) {
    auto log = std::make_shared<RecordingSender::Log>();
    std::optional<bool> listBuiltAtSend;
    // This runs inside the first send. It finds the top-level TMain, records whether a QTreeView
    // exists yet, and sends a discover reply straight to the listener's bound port.
    log->onSend = [&listBuiltAtSend] {
        TMain* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<TMain*>(widget)) {
                window = candidate;
            }
        }
        ASSERT_NE(window, nullptr);
        listBuiltAtSend = window->findChild<QTreeView*>() != nullptr;
        net::UdpSender("127.0.0.1", window->Scanned1().binding().localPort)
            .Send(DiscoverResponse({}));
    };
    MainWindowSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.listenPort = 0;
    Application app(std::make_unique<RecordingSender>(log), settings);
    // The optional holds false, not nullopt, before Start is called. So the first request left
    // while Application was being built, before any QTreeView existed. Nullopt would mean nothing
    // was sent yet.
    EXPECT_EQ(listBuiltAtSend, false);
    app.Start();
    EXPECT_EQ(log->sent, std::vector<std::string>{"DISCOVER REQUEST%%%"});
    ApplianceModel& appliances = app.Main().Appliances();
    // Rows wait in the model until flushed, so each poll flushes before counting.
    EXPECT_TRUE(QTest::qWaitFor([&appliances] {
        appliances.FlushPendingRows();
        return appliances.rowCount() == 1;
    }));
    EXPECT_EQ(appliances.Text(0, ApplianceModel::Mac), "02-1A-2B-3C-4D-5E");
}

TEST(StartUpTest, ASendErrorOfTheFirstBroadcastIsShownAndStartUpGoesOn) {
    auto log = std::make_shared<RecordingSender::Log>();
    // The recording sender fails every send with this text, starting with the first broadcast.
    log->failWith = "Socket Error # 101\r\nNetwork is unreachable.";
    MainWindowSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.listenPort = 0;
    Application app(std::make_unique<RecordingSender>(log), settings);
    // The driver exists before Start, so the error box that Start raises is answered and Start can
    // return.
    ModalDriver driver;
    driver.answerNextBox(QMessageBox::Ok);
    app.Start();
    ASSERT_TRUE(driver.waitUntilDone());
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].text, "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_EQ(driver.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(app.Main().isVisible());
    EXPECT_EQ(app.Main().StatusText(), app.AboutForm().CopyrightText());
}

}  // namespace
