/*
 * Finds named children of the main window by object name and returns them as references, throwing
 * instead of returning null when one is missing. Part is the single search behind the action, list
 * and timer getters. ListIndexOf then maps a model row through the list's proxy.
 */
#include "tests/support/MainWindowParts.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>
#include <string>

#include "app/ApplianceModel.h"
#include "app/frmMain.h"

namespace {

template <class T>
T& Part(TMain& window, const char* name) {
    T* part = window.findChild<T*>(QString::fromLatin1(name));
    if (part == nullptr) {
        throw std::logic_error(std::string("the main window has no part named ") + name);
    }
    return *part;
}

}  // namespace

QAction& ActionOf(TMain& window, const char* name) {
    return Part<QAction>(window, name);
}

QTreeView& ListOf(TMain& window) {
    return Part<QTreeView>(window, "QBXlist");
}

QTimer& Timer1Of(TMain& window) {
    return Part<QTimer>(window, "Timer1");
}

QModelIndex ListIndexOf(TMain& window, int modelRow) {
    // The list's model must be a proxy over the appliance model; a dynamic_cast on a reference
    // throws std::bad_cast otherwise.
    const auto& table = dynamic_cast<const QAbstractProxyModel&>(*ListOf(window).model());
    return table.mapFromSource(window.Appliances().index(modelRow, 0));
}
