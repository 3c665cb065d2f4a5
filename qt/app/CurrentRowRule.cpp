/*
 * Installs one check on both signals of the view's selection model; it clears the current index
 * whenever that index's row is not selected.
 */
#include "app/CurrentRowRule.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void KeepCurrentRowSelected(QAbstractItemView& view) {
    QItemSelectionModel* selection = view.selectionModel();
    const auto dropUnselectedCurrent = [selection] {
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && !selection->isRowSelected(current.row(), current.parent())) {
            selection->clearCurrentIndex();
        }
    };
    // The view is the context object, so both connections end with it.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &view, dropUnselectedCurrent);
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &view,
                     dropUnselectedCurrent);
}
