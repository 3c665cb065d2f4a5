#pragma once

class QAction;
class QModelIndex;
class QTimer;
class QTreeView;
class TMain;

// The main window's parts, found by their object names as a user's tools would find them.
QAction& ActionOf(TMain& window, const char* name);
QTreeView& ListOf(TMain& window);
QTimer& Timer1Of(TMain& window);
// Where the model's row `modelRow` is shown in the list (sorted and filtered); invalid when hidden.
QModelIndex ListIndexOf(TMain& window, int modelRow);
