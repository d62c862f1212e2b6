#include "shell/SettingsStore.h"

#include "skin/IntegerText.h"

#include <QSettings>
#include <QVariant>

#include <optional>

namespace quibbler {

namespace {

// A fresh view of the store for every operation. QSettings keeps the first error it
// meets for the life of the object, so one object per operation is what lets each
// write report its own outcome; Qt shares the parsed file between such objects and
// re-reads it only when it changed on disk.
QSettings openSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"),
                     QStringLiteral("Larkspur50"));
}

QString keyOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

SettingsStatus statusOf(const QSettings& settings)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return SettingsStatus::Ok;
    case QSettings::FormatError:
        return SettingsStatus::Damaged;
    case QSettings::AccessError:
        break;
    }
    return SettingsStatus::NotStored;
}

// The text of a stored value. Values written by this program are strings; one
// entered by hand may come back as a number, a byte array or a list, and counts by
// its text form when Qt can give one.
std::optional<QString> textOf(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    QVariant converted = value;
    if (!converted.convert(QMetaType::fromType<QString>()))
        return std::nullopt;
    return converted.toString();
}

} // namespace

SettingsStore::SettingsStore() = default;

std::int32_t SettingsStore::readInteger(std::string_view name, std::int32_t fallback)
{
    if (!open_) {
        status_ = SettingsStatus::Closed;
        return fallback;
    }
    QSettings settings = openSettings();
    settings.sync();
    const std::optional<QString> text = textOf(settings.value(keyOf(name)));
    status_ = statusOf(settings);
    if (!text)
        return fallback;
    return parseInteger(text->toStdString()).value_or(fallback);
}

void SettingsStore::writeInteger(std::string_view name, std::int32_t value)
{
    writeText(name, QString::number(value));
}

bool SettingsStore::readBool(std::string_view name, bool fallback)
{
    return readInteger(name, fallback ? 1 : 0) != 0;
}

void SettingsStore::writeBool(std::string_view name, bool value)
{
    writeText(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::writeText(std::string_view name, const QString& text)
{
    if (!open_) {
        status_ = SettingsStatus::Closed;
        return;
    }
    QSettings settings = openSettings();
    settings.setValue(keyOf(name), text);
    settings.sync();
    status_ = statusOf(settings);
}

void SettingsStore::close()
{
    open_ = false;
}

QString SettingsStore::location() const
{
    return openSettings().fileName();
}

} // namespace quibbler
