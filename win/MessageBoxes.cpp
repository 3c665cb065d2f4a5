#include "win/MessageBoxes.h"

#include "core/ApplicationTitle.h"
#include "win/Latin1.h"

namespace win {

void ShowError(HWND owner, const std::string& message) {
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    MessageBoxW(owner, WideFromLatin1(text).c_str(),
                WideFromLatin1(core::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace win
