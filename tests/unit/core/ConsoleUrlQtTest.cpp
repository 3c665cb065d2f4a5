#include "core/OperationTexts.h"

#include <gtest/gtest.h>

#include <QUrl>

// The console opens only when the URL's host is the IP cell unchanged. The toolkit's URL parser,
// which the browser hand-over goes through, is the judge of "unchanged"; IPv6 literals are the
// one exception: the IP cell of an appliance holds an IPv4 address, and a bracketed host is
// never opened.
TEST(ConsoleUrlQt, AcceptsExactlyTheHostsThatTheToolkitKeepsUnchanged) {
    const char* const hosts[] = {
        "1.2.3.4",     "01.2.3.4",   "1.2.3",        "1.2.3.256",     "256.1.1.1",
        "1.2.3.4.5",   "127.1",      "0x7f.0.0.1",   "0.0.0.0",       "255.255.255.255",
        "1",           "2130706433", "999999999999", "09.1.1.1",      "0x.1.1.1",
        "a",           "ab.",        "a.b.",         "a..b",          ".a",
        "-a.b",        "a-.b",       "a.-b",         "a_b",           "_a",
        "3com.net",    "x.123",      "123.example",  "qbx-7.example", "Qbx",
        "xn--caf-dma", "caf\xe9",    "a b",          "a%20b",         "a*b",
        "a!b",         "a~b",        "a=b",          "a$b",           "a'b",
        "a&b",         "a(b",        "a+b",          "a,b",           "a;b",
        "a{b",         "a@b",        "a/b",          "a:80",          "a?b",
        "a#b",         "1.2.3.4.",   "0x1g.1.1.1",   "08.1.1.1",      "0xff.0xff.0xffff",
    };
    for (const char* host : hosts) {
        SCOPED_TRACE(host);
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        const QString cell = QString::fromLatin1(host);
        url.setHost(cell, QUrl::StrictMode);
        url.setPort(80);
        const bool toolkitKeepsIt = url.isValid() && url.host() == cell;
        const std::optional<std::string> ours = core::operation_texts::ConsoleUrl(host, "80", "");
        EXPECT_EQ(ours.has_value(), toolkitKeepsIt);
        if (ours) {
            EXPECT_EQ(*ours, url.toString().toStdString());
        }
    }
}
