/*
 * Stores the core's text settings in user-scope QSettings under the organization and application
 * names, opening a fresh QSettings for every read and write. Keys and single text values cross as
 * UTF-8, and list entries go through fromStdString and toStdString, which also use UTF-8.
 */
#include "app/QtSettings.h"

#include <QSettings>
#include <QStringList>
#include <utility>

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtSettings::QtSettings(QString organization, QString application)
    : organization_(std::move(organization)), application_(std::move(application)) {}

std::vector<std::string> QtSettings::TextList(std::string_view key) const {
    std::vector<std::string> values;
    const QSettings settings(QSettings::UserScope, organization_, application_);
    // A missing key gives an empty list.
    for (const QString& value : settings.value(FromUtf8(key)).toStringList()) {
        values.push_back(value.toStdString());
    }
    return values;
}

void QtSettings::SetTextList(std::string_view key, const std::vector<std::string>& values) {
    QStringList list;
    for (const std::string& value : values) {
        list << QString::fromStdString(value);
    }
    // The temporary QSettings is destroyed at the end of the statement, which writes the change
    // back to storage.
    QSettings(QSettings::UserScope, organization_, application_).setValue(FromUtf8(key), list);
}

std::string QtSettings::Text(std::string_view key) const {
    const QSettings settings(QSettings::UserScope, organization_, application_);
    // A missing key reads as an empty string.
    return settings.value(FromUtf8(key)).toString().toStdString();
}

void QtSettings::SetText(std::string_view key, std::string_view value) {
    QSettings(QSettings::UserScope, organization_, application_)
        .setValue(FromUtf8(key), FromUtf8(value));
}

void QtSettings::Remove(std::string_view key) {
    QSettings(QSettings::UserScope, organization_, application_).remove(FromUtf8(key));
}
