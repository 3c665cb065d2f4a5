#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

namespace dialogs {

// A fixed-size modal dialog with a dialog frame (no minimise or maximise) that stays on top,
// uses the dialogs' common font and is centred on the screen whenever it is shown. Esc is bound
// to none of its buttons, so it does not cancel; the close box still does.
class FixedDialog : public QDialog {
    Q_OBJECT

public:
    FixedDialog(QSize clientSize, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace dialogs
