#pragma once

#include <string>

#include "win/Dialog.h"

class TdmUDPClient;

// The factory defaults warning: Confirm sends the reset chosen, keeping the basic network
// settings or not, to the appliance it was opened for. The choice stays for the next showing.
class TFactorySettingsForm : private win::Dialog {
public:
    TFactorySettingsForm(HINSTANCE instance, TdmUDPClient& client);

    void ExecFor(HWND owner, const std::string& mac);

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ButtonConfirmClick();
    void KeepChoice();

    TdmUDPClient& client_;
    std::string TargetMac;
    int choice_ = 0;  // the option's id, 0 for none
};
