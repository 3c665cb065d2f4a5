#pragma once

#include <QString>

class QWidget;

// The program's message boxes. Each is a real modal QMessageBox titled with the application title
// and shows its text as plain text, since texts may come from the network or the user.
namespace dialogs::msgbox {

// No icon, one OK button: rejected input and missing selection.
void ShowPlain(QWidget* parent, const QString& text);

// The standard error box: critical icon, one OK button, text as ErrorBoxText gives it.
void ShowError(QWidget* parent, const QString& message);

// Warning icon, OK (default) and Cancel, Esc answers Cancel. True when OK was chosen.
bool ConfirmWarning(QWidget* parent, const QString& text);

// Warning icon, one OK button.
void ShowWarning(QWidget* parent, const QString& text);

// An error's message with "." appended when its last character's code is above that of ".".
QString ErrorBoxText(const QString& message);

}  // namespace dialogs::msgbox
