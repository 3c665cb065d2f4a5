/*
 * Runs the modal Configure dialog for one appliance. Show() stores the caption and settings, and
 * WM_INITDIALOG later copies them into the edits. Apply first requires every field to convert to
 * Latin-1. It then trims the port and IP and checks them with the core's rules. The first problem
 * found is shown and the dialog stays open. Only a finished send ends it with IDOK, which is what
 * Show() returns.
 */
#include "win/frmConfigure.h"

#include <optional>

#include "base/Latin1Wide.h"
#include "base/NumberText.h"
#include "core/ConfigureInput.h"
#include "core/frmUdpClient.h"
#include "win/DialogIds.h"
#include "win/MessageBoxes.h"

namespace {

// Each edit with the name of its label, without the colon.
struct Field {
    int id;
    const char* name;
};
// The order of this table decides which field is reported when several hold characters that cannot
// be sent.
constexpr Field kFields[] = {
    {IDC_EDIT_MAC, "Mac Address"},   {IDC_EDIT_IP, "IP Address"},
    {IDC_EDIT_MASK, "Network Mask"}, {IDC_EDIT_CONFIG_PORT, "Config Port"},
    {IDC_EDIT_GATEWAY, "Gateway"},   {IDC_EDIT_SERVER_REF, "Server Ref"},
};
// The Default button writes this into the port edit. Like any typed text, it is checked only at
// Apply.
constexpr wchar_t kDefaultPort[] = L"27374";

}  // namespace

TConfigureForm::TConfigureForm(HINSTANCE instance, TdmUDPClient& client)
    : win::Dialog(instance), client_(client) {}

bool TConfigureForm::Show(HWND owner, std::string_view caption,
                          const core::ApplianceSettings& appliance) {
    // These are kept as members because the dialog reads them later, in WM_INITDIALOG.
    caption_ = base::WideFromLatin1(caption);
    appliance_ = appliance;
    return RunModal(IDD_CONFIGURE, owner) == IDOK;
}

INT_PTR TConfigureForm::Handle(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowTextW(dialog_, caption_.c_str());
            for (const auto& [id, text] : {std::pair{IDC_EDIT_MAC, &appliance_.mac},
                                           {IDC_EDIT_IP, &appliance_.ip},
                                           {IDC_EDIT_MASK, &appliance_.mask},
                                           {IDC_EDIT_CONFIG_PORT, &appliance_.configPort},
                                           {IDC_EDIT_GATEWAY, &appliance_.gateway},
                                           {IDC_EDIT_SERVER_REF, &appliance_.serverRef}}) {
                SetItemText(id, base::WideFromLatin1(*text));
            }
            FormActivate();
            // FALSE because FormActivate has already moved the focus. Returning TRUE would let the
            // system put it on the first tab stop instead.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    ConfigureApplyClick();
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog_, IDCANCEL);
                    return TRUE;
                case IDC_CONFIGURE_DEFAULT:
                    SetItemText(IDC_EDIT_CONFIG_PORT, kDefaultPort);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

// The IP address is what one comes to change.
void TConfigureForm::FormActivate() {
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(IDC_EDIT_IP)), TRUE);
}

void TConfigureForm::ConfigureApplyClick() {
    // The protocol carries one byte per character.
    for (const Field& field : kFields) {
        // Latin1FromWide gives no value when a character lies outside Latin-1. The first such
        // field is named, and nothing is sent.
        if (!base::Latin1FromWide(ItemText(field.id))) {
            win::ShowPlain(dialog_, core::configure_input::UnsendableField(field.name));
            return;
        }
    }
    // The port is checked before the IP, so when both are wrong the port's problem is the one
    // shown.
    const std::string port = TrimField(IDC_EDIT_CONFIG_PORT);
    if (const std::optional<std::string> problem = core::configure_input::PortProblem(port)) {
        win::ShowPlain(dialog_, *problem);
        return;
    }
    const std::string ip = TrimField(IDC_EDIT_IP);
    if (const std::optional<std::string> problem = core::configure_input::IpProblem(ip)) {
        win::ShowPlain(dialog_, *problem);
        return;
    }
    // The Latin-1 loop above has already passed every field, so the optional always holds a value
    // here.
    const auto bytes = [this](int id) { return *base::Latin1FromWide(ItemText(id)); };
    // Only the port and IP are trimmed. MAC, server ref, mask and gateway go out exactly as typed.
    client_.SendConfigure(bytes(IDC_EDIT_MAC), ip, bytes(IDC_EDIT_SERVER_REF), port,
                          bytes(IDC_EDIT_MASK), bytes(IDC_EDIT_GATEWAY));
    EndDialog(dialog_, IDOK);
}

std::string TConfigureForm::TrimField(int id) {
    // The trimmed text is written back into the edit, so the field shows exactly what is checked
    // and sent.
    const std::string text = *base::Latin1FromWide(ItemText(id));
    const std::string trimmed(base::Trim(text));
    SetItemText(id, base::WideFromLatin1(trimmed));
    return trimmed;
}
