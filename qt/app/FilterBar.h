#pragma once

#include <QWidget>

class QLineEdit;

// The filter field above the appliance table, hidden until asked for. Esc in the field clears
// it and hides the bar; the window follows the field's text.
class FilterBar : public QWidget {
    Q_OBJECT

public:
    explicit FilterBar(QWidget* parent = nullptr);

    // Shows the bar and puts the focus in the field, its text selected.
    void Open();
    // Clears the field and hides the bar; the focus goes to the widget given here.
    void Close();
    void SetFocusAfterClose(QWidget& widget) { focusAfterClose_ = &widget; }

signals:
    // The field's text, whenever it changes.
    void TextChanged(const QString& text);

private:
    void MakeField();

    QLineEdit* field_ = nullptr;
    QWidget* focusAfterClose_ = nullptr;
};
