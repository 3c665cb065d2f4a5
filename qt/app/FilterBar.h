#pragma once

#include <QWidget>

class QLineEdit;

// The filter field above the appliance table, hidden until asked for. Esc in the field clears
// it and hides the bar; the window follows the field's text.
class FilterBar : public QWidget {
public:
    explicit FilterBar(QWidget* parent = nullptr);

    // Shows the bar and puts the focus in the field, its text selected.
    void Open();
    // Clears the field and hides the bar; the focus goes to the widget given here.
    void Close();
    void SetFocusAfterClose(QWidget& widget) { focusAfterClose_ = &widget; }
    QLineEdit& Field() { return *field_; }

private:
    QLineEdit* field_;
    QWidget* focusAfterClose_ = nullptr;
};
