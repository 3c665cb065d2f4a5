#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Hands a URL to the desktop's default handler (the browser for http and https); the result is
// ignored, as a failed open is not reported.
void OpenUrl(const QUrl& url);

// How the main window opens URLs; tests record instead of starting a browser.
using UrlOpener = std::function<void(const QUrl&)>;

}  // namespace platform
