#pragma once

class ApplianceModel;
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
    // Builds everything in `window`, the list showing `appliances`.
    void SetupUi(QMainWindow& window, ApplianceModel& appliances);

    QTreeView* QBXlist = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanel = nullptr;

    QAction* Rescan = nullptr;
    QAction* Configure = nullptr;
    QAction* Connect = nullptr;
    QAction* Reboot = nullptr;
    QAction* PowerOff = nullptr;
    QAction* FactoryDefaults = nullptr;
    QAction* About = nullptr;
    QAction* Exit = nullptr;

private:
    void CreateActions(QMainWindow& window);
    void CreateMenus(QMainWindow& window);
    void CreateToolBar(QMainWindow& window);
    void CreateList(QMainWindow& window, ApplianceModel& appliances);
    void CreateStatusBar(QMainWindow& window);
};
