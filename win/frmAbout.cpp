#include "win/frmAbout.h"

#include <optional>

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"
#include "core/VersionInfo.h"
#include "win/DialogIds.h"

namespace {

constexpr COLORREF kBackground = RGB(0x4D, 0x7D, 0xAD);
constexpr COLORREF kText = RGB(0xFF, 0xFF, 0xFF);

}  // namespace

TAboutForm::TAboutForm(HINSTANCE instance)
    : win::Dialog(instance), background_(CreateSolidBrush(kBackground)) {
    CreateModeless(IDD_ABOUT, nullptr);
}

TAboutForm::~TAboutForm() {
    if (dialog_ != nullptr) {
        DestroyWindow(dialog_);
    }
    DeleteObject(background_);
}

void TAboutForm::ShowAbout() {
    ShowWindow(dialog_, SW_SHOWNORMAL);
    SetForegroundWindow(dialog_);
}

INT_PTR TAboutForm::Handle(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            FormCreate();
            return TRUE;
        case WM_CTLCOLORDLG:
            return reinterpret_cast<INT_PTR>(background_);
        case WM_CTLCOLORSTATIC: {
            HDC context = reinterpret_cast<HDC>(wParam);
            SetTextColor(context, kText);
            SetBkColor(context, kBackground);
            return reinterpret_cast<INT_PTR>(background_);
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                ShowWindow(dialog_, SW_HIDE);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            ShowWindow(dialog_, SW_HIDE);
            return TRUE;
        default:
            return FALSE;
    }
}

// Without version information the labels keep their designed texts.
void TAboutForm::FormCreate() {
    SetItemText(IDC_ABOUT_TITLE, base::WideFromLatin1(core::kApplicationTitle));
    const std::optional<core::VersionInfo> version = core::OwnVersionInfo();
    if (!version) {
        return;
    }
    SetItemText(IDC_ABOUT_VERSION, base::WideFromLatin1(core::AboutVersionLine(*version)));
    if (version->legalCopyright) {
        SetItemText(IDC_ABOUT_COPYRIGHT, base::WideFromLatin1(*version->legalCopyright));
    }
}
