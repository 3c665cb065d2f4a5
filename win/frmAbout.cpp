#include "win/frmAbout.h"

#include <optional>

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"
#include "core/VersionInfo.h"
#include "win/AboutPictureId.h"
#include "win/DialogIds.h"

namespace {

constexpr COLORREF kBackground = RGB(0x4D, 0x7D, 0xAD);
constexpr COLORREF kText = RGB(0xFF, 0xFF, 0xFF);
// The top-left part of the picture that the box shows, at 96 dpi.
constexpr SIZE kPictureShown{486, 145};

// The part of the picture the box shows, for `dpi`: at 96 dpi copied pixel for pixel, above it
// stretched with halftoning so that it covers the same part of the box; null when the program
// holds no picture. The control fits itself to this bitmap.
HBITMAP ShownPicture(HINSTANCE instance, UINT dpi) {
    auto* picture = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDB_ABOUT_PICTURE), IMAGE_BITMAP, 0, 0, 0));
    if (picture == nullptr) {
        return nullptr;
    }
    const int width = MulDiv(kPictureShown.cx, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    const int height = MulDiv(kPictureShown.cy, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP shown = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ sourceBefore = SelectObject(source, picture);
    HGDIOBJ targetBefore = SelectObject(target, shown);
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchBlt(target, 0, 0, width, height, source, 0, 0, kPictureShown.cx, kPictureShown.cy,
               SRCCOPY);
    SelectObject(target, targetBefore);
    SelectObject(source, sourceBefore);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
    DeleteObject(picture);
    return shown;
}

}  // namespace

TAboutForm::TAboutForm(HINSTANCE instance)
    : win::Dialog(instance), background_(CreateSolidBrush(kBackground)) {
    CreateModeless(IDD_ABOUT, nullptr);
}

TAboutForm::~TAboutForm() {
    if (dialog_ != nullptr) {
        DestroyWindow(dialog_);
    }
    // The picture control does not own its bitmap.
    if (picture_ != nullptr) {
        DeleteObject(picture_);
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
            ShowPicture(GetDpiForWindow(dialog_));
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

// At the top-left corner, under the texts and the button.
void TAboutForm::ShowPicture(UINT dpi) {
    picture_ = ShownPicture(instance_, dpi);
    if (picture_ != nullptr) {
        SendDlgItemMessageW(dialog_, IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(picture_));
    }
}
