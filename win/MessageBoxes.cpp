/*
 * Shows message boxes captioned with the application title, widening Latin-1 byte texts to UTF-16
 * before handing them to MessageBoxW. The wide ShowError overload adds the closing period itself,
 * using the core's rule on the last character.
 */
#include "win/MessageBoxes.h"

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"
#include "core/ErrorBoxText.h"

namespace win {

namespace {

int Show(HWND owner, const std::wstring& text, UINT style) {
    return MessageBoxW(owner, text.c_str(), base::WideFromLatin1(core::kApplicationTitle).c_str(),
                       style);
}

// Each Latin-1 byte maps to the UTF-16 unit of the same value, so no byte is lost.
int Show(HWND owner, std::string_view text, UINT style) {
    return Show(owner, base::WideFromLatin1(text), style);
}

}  // namespace

void ShowError(HWND owner, const std::string& message) {
    Show(owner, core::error_box::Text(message), MB_OK | MB_ICONERROR);
}

void ShowError(HWND owner, const std::wstring& message) {
    std::wstring text = message;
    // An empty message is shown as it is, with no period added.
    if (!text.empty() && core::error_box::WantsClosingPeriod(text.back())) {
        text += L'.';
    }
    Show(owner, text, MB_OK | MB_ICONERROR);
}

void ShowPlain(HWND owner, std::string_view text) {
    Show(owner, text, MB_OK);
}

void ShowWarning(HWND owner, std::string_view text) {
    Show(owner, text, MB_OK | MB_ICONWARNING);
}

bool ConfirmWarning(HWND owner, std::string_view text) {
    // Closing the box with Esc or the close button gives IDCANCEL, and so false.
    return Show(owner, text, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

}  // namespace win
