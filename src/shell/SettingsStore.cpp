#include "shell/SettingsStore.h"

#include "shell/SettingsFileCheck.h"
#include "skin/IntegerText.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace quibbler {

namespace {

// A writer killed between creating the store's lock file and writing its process id
// into it leaves an empty lock, which Qt would wait 30 seconds for before it counts
// as stale; every live writer fills its lock at once, so an empty one is abandoned.
void clearAbandonedLock(const QString& file)
{
    const QFileInfo lock(file + QStringLiteral(".lock"));
    if (lock.isFile() && lock.size() == 0)
        QFile::remove(lock.filePath());
}

// A fresh view of the store for every operation. QSettings keeps the first error it
// meets for the life of the object, so one object per operation is what lets each
// write report its own outcome; Qt shares the parsed file between such objects and
// re-reads it only when it changed on disk.
QSettings openSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"),
                     QStringLiteral("Larkspur50"));
}

// The store's file, found without opening it: Qt reads the file a QSettings names as
// soon as the object is made, so the place is taken from the company's own file
// ("Tamrick.conf"), which lies beside the company's folder that holds the store.
QString storeFile()
{
    const QSettings company(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"));
    return QFileInfo(company.fileName()).path() + QStringLiteral("/Tamrick/Larkspur50.conf");
}

enum class FileState {
    Usable,    // missing, or a file Qt may read
    NotAFile,  // a folder, a pipe or a device: opening a pipe would block for ever
    Foreign,   // no file of this program's (too large, or Qt would stream a value out
               // of it that is not a number): never handed to Qt
};

// Only a regular file is read or replaced, and only one Qt's reader can take safely.
// (Where the store is the registry, no such file exists.)
FileState stateOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return FileState::Usable;
    if (!info.isFile())
        return FileState::NotAFile;
    if (info.size() > kMaxSettingsFileBytes)
        return FileState::Foreign;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return FileState::Usable;  // Qt reports what it cannot read
    return holdsStreamedValueOtherThanNumber(in.readAll()) ? FileState::Foreign : FileState::Usable;
}

// The file a write replaces is kept beside the new one, so nothing that was in it is lost.
bool keepAside(const QString& file)
{
    const QString aside = file + QStringLiteral(".damaged");
    QFile::remove(aside);
    return QFile::rename(file, aside);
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

SettingsStore::SettingsStore() : file_(storeFile()) {}

std::int32_t SettingsStore::readInteger(std::string_view name, std::int32_t fallback)
{
    if (!open_) {
        status_ = SettingsStatus::Closed;
        return fallback;
    }
    switch (stateOf(file_)) {
    case FileState::Usable:
        break;
    case FileState::NotAFile:
        status_ = SettingsStatus::NotStored;
        return fallback;
    case FileState::Foreign:
        status_ = SettingsStatus::Damaged;
        return fallback;
    }
    QSettings settings = openSettings();
    settings.setFallbacksEnabled(false);  // only this user's values, in this file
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
    const FileState state = stateOf(file_);
    if (state == FileState::NotAFile || (state == FileState::Foreign && !keepAside(file_))) {
        status_ = SettingsStatus::NotStored;
        return;
    }
    clearAbandonedLock(file_);
    QSettings settings = openSettings();
    settings.setFallbacksEnabled(false);
    // A value that is stored already needs no rewrite of the file: every start
    // writes the five key choices back, mostly unchanged.
    if (state == FileState::Usable) {
        settings.sync();
        const QVariant stored = settings.value(keyOf(name));
        if (statusOf(settings) == SettingsStatus::Ok && stored.metaType() == QMetaType::fromType<QString>() &&
            stored.toString() == text) {
            status_ = SettingsStatus::Ok;
            return;
        }
    }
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
    return stateOf(file_) == FileState::Usable ? openSettings().fileName() : file_;
}

} // namespace quibbler
