/*
 * Maps each core::UserQuestions call onto a message box or one of the two dialogs. All of them are
 * owned by the same window.
 */
#include "win/Win32Questions.h"

#include "win/MessageBoxes.h"
#include "win/frmConfigure.h"
#include "win/frmFactorySettings.h"

namespace win {

void Win32Questions::Tell(std::string_view text) {
    ShowPlain(owner_, text);
}

bool Win32Questions::Confirm(std::string_view text) {
    return ConfirmWarning(owner_, text);
}

// This is true only when the dialog ended with IDOK, which its Apply does only after sending.
bool Win32Questions::Configure(std::string_view caption, const core::ApplianceSettings& appliance) {
    return configure_.Show(owner_, caption, appliance);
}

void Win32Questions::FactoryDefaults(const std::string& mac) {
    factorySettings_.ExecFor(owner_, mac);
}

}  // namespace win
