/*
 * Builds the main window's interface in a fixed order: actions first, then the menus and toolbar
 * that share them, then the filter bar and appliance list as the central widget, then the status
 * bar. Actions are owned by the window and shared between menu bar, popup menu and toolbar, so
 * enabling or hiding one action updates every place that shows it. The list gets a custom header
 * and focus style, fixed column widths with a sizer, and widens the MAC column when a row carries
 * a warning icon.
 */
#include "app/MainWindowUi.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/ApplianceTableProxy.h"
#include "app/ColumnSizer.h"
#include "app/CountPanel.h"
#include "app/CurrentRowRule.h"
#include "app/FilterBar.h"
#include "app/HintToolButton.h"
#include "app/ListHeader.h"
#include "app/ToolbarImages.h"
#include "dialogs/ContrastLook.h"

namespace {

// One action's Latin-1 object name, caption, shortcut and tooltip text.
struct ActionDefinition {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    const char* hint;
};

// The window owns the action. Icons are hidden in menus, so only the toolbar shows the images.
QAction* MakeAction(QMainWindow& window, const ActionDefinition& definition) {
    auto* action = new QAction(QString::fromLatin1(definition.caption), &window);
    action->setObjectName(QString::fromLatin1(definition.name));
    action->setShortcut(definition.shortcut);
    action->setToolTip(QString::fromLatin1(definition.hint));
    action->setIconVisibleInMenu(false);
    // Shortcuts must work while the menus are closed.
    window.addAction(action);
    return action;
}

// Gives `action` its toolbar image and puts a HintToolButton for it on the toolbar, named after
// the action with "Button" appended, e.g. RescanButton.
void AddToolButton(QToolBar& toolBar, QAction& action, toolbar_images::Index image,
                   const char* hint) {
    action.setIcon(toolbar_images::Image(image));
    auto* button = new HintToolButton(action, QString::fromLatin1(hint), &toolBar);
    button->setObjectName(action.objectName() + QStringLiteral("Button"));
    button->setIconSize(toolBar.iconSize());
    // A widget in a toolbar follows the toolbar's own action for it, which also enables the widget
    // whenever it changes: that action mirrors both states of `action`, visibility first.
    QAction* slot = toolBar.addWidget(button);
    const auto follow = [slot, &action] {
        slot->setVisible(action.isVisible());
        slot->setEnabled(action.isEnabled());
    };
    // Applied once now, so the button starts in the action's state, then again on every change.
    follow();
    QObject::connect(&action, &QAction::changed, slot, follow);
}

}  // namespace

void MainWindowUi::CreateActions(QMainWindow& window) {
    Rescan = MakeAction(window, {"Rescan", "&Rescan", Qt::Key_F5, "Scan again"});
    Configure =
        MakeAction(window, {"Configure", "&Configure", Qt::Key_F2, "Configure Accelerator"});
    Connect = MakeAction(window,
                         {"Connect", "&Connect", Qt::Key_F3, "Connect to Accelerator Web Console"});
    // An empty key sequence leaves Reboot, PowerOff and FactoryDefaults without a shortcut; they
    // are reached from the menus and toolbar only.
    Reboot = MakeAction(window, {"Reboot", "&Reboot", {}, "Reboot Accelerator"});
    PowerOff = MakeAction(window, {"PowerOff", "&Power Off", {}, "Power off Accelerator"});
    FactoryDefaults = MakeAction(
        window, {"FactoryDefaults", "&Factory Defaults", {}, "Restore factory defaults"});
    About = MakeAction(window, {"About", "&About", {}, ""});
    Exit = MakeAction(window, {"Exit", "&Exit", Qt::Key_F10, ""});
    Find = MakeAction(window, {"Find", "&Find...", QKeySequence::Find, "Filter the list"});
    Copy = MakeAction(window, {"Copy", "&Copy", QKeySequence::Copy, "Copy the selected row"});
    CopyIp = MakeAction(window, {"CopyIp", "Copy &IP Address", Qt::CTRL | Qt::SHIFT | Qt::Key_C,
                                 "Copy the selected appliance's IP address"});
    CopyMac = MakeAction(window, {"CopyMac", "Copy &MAC Address", Qt::CTRL | Qt::SHIFT | Qt::Key_M,
                                  "Copy the selected appliance's MAC address"});
    Export = MakeAction(window, {"Export", "E&xport...", Qt::CTRL | Qt::Key_E,
                                 "Save the listed appliances as CSV or JSON"});

    // Actions that work on a selected appliance start disabled, as no row is selected yet; Rescan,
    // Find, Export, About and Exit stay enabled.
    for (QAction* action :
         {Configure, Connect, Reboot, PowerOff, FactoryDefaults, Copy, CopyIp, CopyMac}) {
        action->setEnabled(false);
    }
    // Shown only when the read-only option asks for them.
    PowerOff->setVisible(false);
    FactoryDefaults->setVisible(false);
}

void MainWindowUi::CreateMenus(QMainWindow& window) {
    MainMenu1 = window.menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* actions = MainMenu1->addMenu(QStringLiteral("Actions"));
    actions->addAction(Rescan);
    // Left empty here; its entries are made each time it opens.
    Interfaces = actions->addMenu(QStringLiteral("&Interfaces"));
    Interfaces->setObjectName(QStringLiteral("Interfaces"));
    Interfaces->setToolTipsVisible(true);
    actions->addSeparator();
    actions->addActions({Configure, Connect, Reboot, FactoryDefaults, PowerOff});
    actions->addSeparator();
    actions->addActions({Export, Exit});
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    edit->addActions({Copy, CopyIp, CopyMac});
    edit->addSeparator();
    edit->addAction(Find);
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    help->addAction(About);
    // Alt and the menu's initial opens it. The captions stay as they are, without a marked
    // letter, so the keys are window shortcuts.
    for (const auto& [menu, key] :
         {std::pair{actions, Qt::Key_A}, {edit, Qt::Key_E}, {help, Qt::Key_H}}) {
        // The shortcut belongs to the window, so it works wherever the focus is inside it.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), &window);
        QObject::connect(shortcut, &QShortcut::activated, MainMenu1,
                         [bar = MainMenu1, menu] { bar->setActiveAction(menu->menuAction()); });
    }

    // The context menu for list rows, sharing the same actions, so their enabled and visible
    // states match the menu bar's.
    PopupMenu1 = new QMenu(&window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({Rescan, Configure, Connect, Reboot, FactoryDefaults, PowerOff});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({CopyIp, CopyMac});
}

void MainWindowUi::CreateToolBar(QMainWindow& window) {
    ToolBar1 = window.addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Appliance actions"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Without this, right-clicking the toolbar would show the window's default menu for hiding
    // toolbars.
    window.setContextMenuPolicy(Qt::NoContextMenu);
    // A 16-pixel icon size and a fixed height of 29 pixels keep the toolbar the same height under
    // any style.
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setFixedHeight(29);

    AddToolButton(*ToolBar1, *Rescan, toolbar_images::Rescan, "Scan again");
    AddToolButton(*ToolBar1, *Configure, toolbar_images::Configure, "Configure QBX");
    AddToolButton(*ToolBar1, *Connect, toolbar_images::Connect, "Connect to QBX Web Console");
    AddToolButton(*ToolBar1, *Reboot, toolbar_images::Reboot, "Reboot QBX");
    AddToolButton(*ToolBar1, *PowerOff, toolbar_images::PowerOff, "Power off QBX");
    // An 8-pixel sunken vertical line sets FactoryDefaults apart from the other buttons.
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(QStringLiteral("ToolBar1Separator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedWidth(8);
    ToolBar1->addWidget(separator);
    AddToolButton(*ToolBar1, *FactoryDefaults, toolbar_images::FactoryDefaults,
                  "Restore factory defaults");
}

void MainWindowUi::CreateList(QMainWindow& window, ApplianceTableProxy& table) {
    auto* area = new QWidget(&window);
    filterBar = new FilterBar(area);
    QBXlist = new QTreeView(area);
    QBXlist->setObjectName(QStringLiteral("QBXlist"));
    // The view's own header's alignment is copied before the header is replaced, so the column
    // titles keep their place.
    auto* listHeader = new ListHeader(QBXlist);
    listHeader->setDefaultAlignment(QBXlist->header()->defaultAlignment());
    QBXlist->setHeader(listHeader);
    QBXlist->setAccessibleName(QStringLiteral("Appliances"));
    // Created after the list, so that it outlives the list that uses it.
    auto* focusStyle = new dialogs::ItemViewFocusStyle;
    focusStyle->setParent(area);
    QBXlist->setStyle(focusStyle);
    // The model is set before the current-row rule, which works on the view as it then stands.
    QBXlist->setModel(&table);
    KeepCurrentRowSelected(*QBXlist);
    QBXlist->setRootIsDecorated(false);
    QBXlist->setItemsExpandable(false);
    QBXlist->setUniformRowHeights(true);
    QBXlist->setAllColumnsShowFocus(true);
    // One row selected at a time and never edited in place; the row actions work on that row.
    QBXlist->setSelectionMode(QAbstractItemView::SingleSelection);
    QBXlist->setSelectionBehavior(QAbstractItemView::SelectRows);
    QBXlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No column sorted at first: the list keeps its order by MAC until a header is clicked.
    QBXlist->header()->setSortIndicator(-1, Qt::AscendingOrder);
    QBXlist->setSortingEnabled(true);
    // The view then emits customContextMenuRequested instead of showing a menu of its own.
    QBXlist->setContextMenuPolicy(Qt::CustomContextMenu);

    QHeaderView* header = QBXlist->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // A minimum of zero lets a column be narrowed down to nothing.
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Each column starts at its width from core::kColumnWidths.
    for (int column = 0; column < core::kColumnCount; ++column) {
        header->resizeSection(column, core::kColumnWidths[static_cast<std::size_t>(column)]);
    }
    // Gets the column limits and the fill column with its starting width.
    new ColumnSizer(*QBXlist, {core::kColumnLimits.begin(), core::kColumnLimits.end()},
                    core::kFillColumn, core::kColumnWidths[core::kFillColumn]);
    // A warning icon takes its room from the MAC beside it: once a row is marked, the column
    // opens to its maximum so that the marked MAC stays readable. Rows come marked or get marked.
    const auto openForMarks = [header, &table](int first, int last) {
        // The loop stops once column 0 reaches kMacWidthLimit.maximum, so a batch resizes at most
        // once and unmarked rows leave the width alone. For rows 3 to 9 inserted with row 5
        // marked, rows 3 and 4 are checked, row 5 widens the column and the loop ends.
        for (int row = first; row <= last && header->sectionSize(0) < core::kMacWidthLimit.maximum;
             ++row) {
            if (!table.data(table.index(row, 0), Qt::DecorationRole).isNull()) {
                header->resizeSection(0, core::kMacWidthLimit.maximum);
            }
        }
    };
    QObject::connect(
        &table, &QAbstractItemModel::rowsInserted, header,
        [openForMarks](const QModelIndex&, int first, int last) { openForMarks(first, last); });
    // Only changes that cover column 0 and name the decoration role can mark a row; a change with
    // an empty roles list does not call openForMarks.
    QObject::connect(&table, &QAbstractItemModel::dataChanged, header,
                     [openForMarks](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
                         if (topLeft.column() == 0 && roles.contains(Qt::DecorationRole)) {
                             openForMarks(topLeft.row(), bottomRight.row());
                         }
                     });

    // No margins or spacing, so the filter bar sits right above the list; stretch 1 gives the list
    // all spare height.
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBar);
    layout->addWidget(QBXlist, 1);
    window.setCentralWidget(area);
    // The list holds the focus from the start, so menus and dialogs hand it back to the list.
    QBXlist->setFocus();
    filterBar->SetFocusAfterClose(*QBXlist);
}

void MainWindowUi::CreateStatusBar(QMainWindow& window, ApplianceTableProxy& table) {
    StatusBar1 = window.statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The status text takes all the stretch, and the count panel stays at the right as a permanent
    // widget.
    StatusBar1->setFixedHeight(19);
    statusPanel = new QLabel(StatusBar1);
    // Plain text, so cell text shown there is never read as rich text.
    statusPanel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(statusPanel, 1);
    // CountPanel needs the list, so CreateList must have run first.
    countPanel = new CountPanel(table, *QBXlist, StatusBar1);
    StatusBar1->addPermanentWidget(countPanel);
}

// The order matters: menus and toolbar use the actions, and the status bar's count panel uses the
// list.
void MainWindowUi::SetupUi(QMainWindow& window, ApplianceTableProxy& table) {
    CreateActions(window);
    CreateMenus(window);
    CreateToolBar(window);
    CreateList(window, table);
    CreateStatusBar(window, table);
}
