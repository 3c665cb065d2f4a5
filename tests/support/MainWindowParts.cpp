#include "tests/support/MainWindowParts.h"

#include <QAction>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>
#include <string>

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
