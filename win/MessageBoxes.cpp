#include "win/MessageBoxes.h"

#include "base/Latin1Wide.h"
#include "core/ApplicationTitle.h"

namespace win {

void ShowError(HWND owner, const std::string& message) {
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    MessageBoxW(owner, base::WideFromLatin1(text).c_str(),
                base::WideFromLatin1(core::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace win
