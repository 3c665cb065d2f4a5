/*
 * Answers the core's questions with message boxes and modal dialogs over the window, turning the
 * core's Latin-1 byte strings into QStrings at each call.
 */
#include "app/QtQuestions.h"

#include <QDialog>

#include "dialogs/MessageBoxes.h"
#include "dialogs/frmConfigure.h"
#include "dialogs/frmFactorySettings.h"
#include "platform/Latin1.h"

using platform::FromBytes;

void QtQuestions::Tell(std::string_view text) {
    dialogs::msgbox::ShowPlain(window_, FromBytes(text));
}

bool QtQuestions::Confirm(std::string_view text) {
    return dialogs::msgbox::ConfirmWarning(window_, FromBytes(text));
}

bool QtQuestions::Configure(std::string_view caption, const core::ApplianceSettings& appliance) {
    // The form comes from the Dialogs callables, so SetDialogs must have run before the first
    // Configure.
    TConfigureForm& form = dialogs_.configure();
    form.Fill(FromBytes(caption), {FromBytes(appliance.mac), FromBytes(appliance.ip),
                                   FromBytes(appliance.mask), FromBytes(appliance.configPort),
                                   FromBytes(appliance.gateway), FromBytes(appliance.serverRef)});
    // Only an accepted dialog counts as yes; any other way of closing it counts as no.
    return form.exec() == QDialog::Accepted;
}

void QtQuestions::FactoryDefaults(const std::string& mac) {
    dialogs_.factorySettings().ExecFor(mac);
}
