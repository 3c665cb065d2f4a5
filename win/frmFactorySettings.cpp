/*
 * Runs the modal factory-defaults dialog for one MAC address. Whenever the dialog closes by
 * Confirm or Cancel, the radio choice is read into choice_. The next WM_INITDIALOG restores it.
 * Confirm sends the request that matches the choice through the UDP client.
 */
#include "win/frmFactorySettings.h"

#include "core/frmUdpClient.h"
#include "win/DialogIds.h"
#include "win/MessageBoxes.h"

TFactorySettingsForm::TFactorySettingsForm(HINSTANCE instance, TdmUDPClient& client)
    : win::Dialog(instance), client_(client) {}

void TFactorySettingsForm::ExecFor(HWND owner, const std::string& mac) {
    TargetMac = mac;
    RunModal(IDD_FACTORY_SETTINGS, owner);
}

// Enter presses only the button that has the focus: no default confirms a reset.
INT_PTR TFactorySettingsForm::Handle(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        // A choice_ of 0 leaves both radios unchecked, as on the first showing.
        if (choice_ != 0) {
            CheckRadioButton(dialog_, IDC_KEEP_SETTINGS, IDC_ORIGINAL_SETTINGS, choice_);
        }
        // The focus goes to the keep-settings radio rather than a button. Returning FALSE keeps
        // that focus.
        SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDC_KEEP_SETTINGS)),
                     TRUE);
        return FALSE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case IDC_CONFIRM: {
            KeepChoice();
            // The dialog closes after Confirm whatever the sending does.
            struct CloseAfter {
                HWND dialog;
                ~CloseAfter() { EndDialog(dialog, IDOK); }
            } closeAfter{dialog_};
            ButtonConfirmClick();
            return TRUE;
        }
        case IDCANCEL:
            KeepChoice();
            EndDialog(dialog_, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

void TFactorySettingsForm::ButtonConfirmClick() {
    if (choice_ == IDC_KEEP_SETTINGS) {
        client_.SendFactoryDefaultsKeepBasics(TargetMac);
    } else if (choice_ == IDC_ORIGINAL_SETTINGS) {
        client_.SendFactoryDefaults(TargetMac);
    } else {
        // When no option is checked, this note is all that happens: nothing is sent, and the
        // dialog still closes afterwards.
        win::ShowPlain(dialog_, "Please select one of the options");
    }
}

void TFactorySettingsForm::KeepChoice() {
    choice_ = 0;
    for (int option : {IDC_KEEP_SETTINGS, IDC_ORIGINAL_SETTINGS}) {
        if (IsDlgButtonChecked(dialog_, option) == BST_CHECKED) {
            choice_ = option;
        }
    }
}
