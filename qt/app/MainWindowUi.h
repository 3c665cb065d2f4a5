#pragma once

class ApplianceTableProxy;
class CountPanel;
class FilterBar;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QTreeView;

// The main window's widgets, menus, toolbar and actions (ActionList1), built in one call. The
// window connects them to its handlers.
struct MainWindowUi {
    // Builds everything in `window`, the list showing `table`.
    void SetupUi(QMainWindow& window, ApplianceTableProxy& table);

    QTreeView* QBXlist = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* Interfaces = nullptr;  // refilled by the window each time it opens
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanel = nullptr;
    CountPanel* countPanel = nullptr;
    FilterBar* filterBar = nullptr;

    QAction* Rescan = nullptr;
    QAction* Configure = nullptr;
    QAction* Connect = nullptr;
    QAction* Reboot = nullptr;
    QAction* PowerOff = nullptr;
    QAction* FactoryDefaults = nullptr;
    QAction* About = nullptr;
    QAction* Exit = nullptr;
    QAction* Find = nullptr;
    QAction* Copy = nullptr;
    QAction* CopyIp = nullptr;
    QAction* CopyMac = nullptr;
    QAction* Export = nullptr;

private:
    void CreateActions(QMainWindow& window);
    void CreateMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);
    void CreateList(QMainWindow& window, ApplianceTableProxy& table);
    void CreateStatusBar(QMainWindow& window, ApplianceTableProxy& table);
};
