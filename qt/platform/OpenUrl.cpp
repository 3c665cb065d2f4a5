/*
 * Forwards a URL to the desktop's default handler and drops the result.
 */
#include "platform/OpenUrl.h"

#include <QDesktopServices>

namespace platform {

void OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

}  // namespace platform
