#pragma once

#include <QString>
#include <QToolButton>

class QAction;

// A toolbar button bound to an action that shows its own hint: QToolButton would otherwise take
// the action's tooltip back each time the action changes.
class HintToolButton : public QToolButton {
public:
    HintToolButton(QAction& action, const QString& hint, QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QString hint_;
};
