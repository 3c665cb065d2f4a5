#pragma once

#include <QWidget>
#include <functional>
#include <utility>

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
    // Called with the field's text whenever it changes.
    void OnTextChanged(std::function<void(const QString&)> handler) {
        onTextChanged_ = std::move(handler);
    }

private:
    void MakeField();

    QLineEdit* field_ = nullptr;
    QWidget* focusAfterClose_ = nullptr;
    std::function<void(const QString&)> onTextChanged_;
};
