#include "dialogs/ErrorGuard.h"

#include "dialogs/MessageBoxes.h"
#include "platform/Latin1.h"

namespace dialogs::detail {

void ReportEscapedError(QWidget* parent, const char* message) noexcept {
    try {
        dialogs::msgbox::ShowError(parent, message != nullptr ? platform::FromBytes(message)
                                                              : QStringLiteral("Unexpected error"));
    } catch (...) {
        // Nothing is left to report it with; the program goes on.
    }
}

}  // namespace dialogs::detail
