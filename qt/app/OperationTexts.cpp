/*
 * Builds the captions, confirmation texts and web-console URL for the appliance operations from a
 * row's cells. Trimming goes through the Latin-1 byte form, so it trims exactly as base::Trim
 * does. A URL is made only when the port parses strictly and the IP comes back unchanged as the
 * URL's host.
 */
#include "app/OperationTexts.h"

#include "base/NumberText.h"
#include "platform/Latin1.h"

namespace operation_texts {

namespace {

// A plain decimal number of at most five digits, without sign or blanks.
std::optional<int> PortNumber(const QString& text) {
    // More than five characters cannot be a port: "080" passes as 80, while "+80" and " 80" fail.
    if (text.isEmpty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // Five digits at most keep the value below 100000, so the int cannot overflow.
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

QString Trimmed(const QString& text) {
    return platform::FromBytes(base::Trim(platform::ToBytes(text)));
}

QString ConfigureCaption(const QString& mac, const QString& serverRef) {
    QString caption = QStringLiteral("Configure - ") + mac;
    const QString trimmed = Trimmed(serverRef);
    if (!trimmed.isEmpty()) {
        caption += QStringLiteral(" [") + trimmed + QLatin1Char(']');
    }
    return caption;
}

QString Confirmation(const QString& action, const QString& mac, const QString& serverRef,
                     const QString& consequence) {
    QString text = action + mac;
    // The untrimmed reference is tested, so one of blanks only still adds " []".
    if (!serverRef.isEmpty()) {
        text += QStringLiteral(" [") + Trimmed(serverRef) + QLatin1Char(']');
    }
    return text + QStringLiteral("\r\n") + consequence;
}

std::optional<QUrl> ConsoleUrl(const QString& ip, const QString& port, const QString& secure) {
    const std::optional<int> portNumber = PortNumber(port);
    if (!portNumber || ip.isEmpty()) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(secure == QStringLiteral("Yes") ? QStringLiteral("https")
                                                  : QStringLiteral("http"));
    url.setHost(ip, QUrl::StrictMode);
    url.setPort(*portNumber);
    // Comparing the host back means no URL is made from IP text that QUrl refuses or rewrites as a
    // host.
    if (!url.isValid() || url.host() != ip) {
        return std::nullopt;
    }
    return url;
}

}  // namespace operation_texts
