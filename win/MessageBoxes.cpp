#include "win/MessageBoxes.h"

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"

namespace win {

void ShowError(HWND owner, const std::string& message) {
    ShowError(owner, base::WideFromLatin1(message));
}

void ShowError(HWND owner, const std::wstring& message) {
    std::wstring text = message;
    if (!text.empty() && text.back() > L'.') {
        text += L'.';
    }
    MessageBoxW(owner, text.c_str(), base::WideFromLatin1(core::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace win
