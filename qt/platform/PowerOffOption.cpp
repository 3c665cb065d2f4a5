#include "platform/PowerOffOption.h"

#include <QSettings>
#include <QVariant>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

#ifdef Q_OS_WIN
// The registry keeps the type: only a 32-bit integer (REG_DWORD) counts.
bool NonZeroInteger32(const QVariant& value) {
    if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::UInt) {
        return false;
    }
    return value.toLongLong() != 0;
}
#else
// An INI file holds only texts: a plain decimal integer within 32 bits stands for the integer
// type, anything else for another type.
bool NonZeroInteger32(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return false;
    }
    const QString text = value.toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-');
        if (!sign && (c < u'0' || c > u'9')) {
            return false;
        }
    }
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    constexpr qlonglong kMin = std::numeric_limits<std::int32_t>::min();
    constexpr qlonglong kMax = std::numeric_limits<std::uint32_t>::max();
    return ok && number >= kMin && number <= kMax && number != 0;
}
#endif

}  // namespace

bool ReadPowerOffOption() {
#ifdef Q_OS_WIN
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope,
                             QStringLiteral("Quorradine"), QStringLiteral("TolvarinProxyServer"));
#else
    const QSettings settings(QSettings::IniFormat, QSettings::SystemScope,
                             QStringLiteral("Quorradine"), QStringLiteral("TolvarinProxyServer"));
#endif
    if (settings.status() != QSettings::NoError) {
        return false;
    }
    return NonZeroInteger32(settings.value(QStringLiteral("PowerOff")));
}

}  // namespace platform
