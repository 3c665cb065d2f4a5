#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Texts that the appliance operations build from a row's cells.
namespace operation_texts {

// Removes every character with a code from 0 to 32 from both ends, as the requests do.
QString Trimmed(const QString& text);

// "Configure - MAC", followed by " [server reference]" when that reference, trimmed, is not empty.
QString ConfigureCaption(const QString& mac, const QString& serverRef);

// `action` followed by the MAC and, when the untrimmed server reference is not empty,
// " [trimmed reference]"; then CR LF and `consequence`.
QString Confirmation(const QString& action, const QString& mac, const QString& serverRef,
                     const QString& consequence);

// The web console's URL: https when the secure flag is exactly "Yes", else http. No value unless
// the IP cell is exactly the URL's host and the port cell a plain number from 1 to 65535: the
// cells come from the network and must not steer the browser elsewhere.
std::optional<QUrl> ConsoleUrl(const QString& ip, const QString& port, const QString& secure);

}  // namespace operation_texts
