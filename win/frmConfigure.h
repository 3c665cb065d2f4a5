#pragma once

#include <string>
#include <string_view>

#include "core/UserQuestions.h"
#include "win/Dialog.h"

class TdmUDPClient;

// The configure dialog: an appliance's address settings, checked and sent as a configure request
// by Apply.
class TConfigureForm : private win::Dialog {
public:
    TConfigureForm(HINSTANCE instance, TdmUDPClient& client);

    // Shows the dialog modally with `appliance` under `caption`; true once Apply has sent.
    bool Show(HWND owner, std::string_view caption, const core::ApplianceSettings& appliance);

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FormActivate();
    void ConfigureApplyClick();
    // The field's text trimmed, written back into the field; its bytes.
    std::string TrimField(int id);

    TdmUDPClient& client_;
    std::wstring caption_;
    core::ApplianceSettings appliance_;
};
