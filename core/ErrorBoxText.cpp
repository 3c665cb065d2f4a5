/*
 * Ends an error message with a period unless its last byte's code is at or below that of '.';
 * empty stays empty.
 */
#include "core/ErrorBoxText.h"

namespace core::error_box {

bool WantsClosingPeriod(unsigned lastCharacterCode) {
    return lastCharacterCode > '.';
}

std::string Text(std::string_view message) {
    std::string text(message);
    if (!text.empty() && WantsClosingPeriod(static_cast<unsigned char>(text.back()))) {
        text += '.';
    }
    return text;
}

}  // namespace core::error_box
