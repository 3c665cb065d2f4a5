#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

// The one place where byte texts meet the GUI: Latin-1 passes every byte value 0..255 through
// both ways unchanged.
namespace platform {

inline QString FromBytes(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// False when a character has no byte: ToBytes would turn it into "?".
inline bool IsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

inline std::string ToBytes(const QString& text) {
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

}  // namespace platform
