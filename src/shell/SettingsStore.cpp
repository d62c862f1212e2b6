#include "shell/SettingsStore.h"

#include "shell/SettingsFileCheck.h"
#include "shell/SettingsFileText.h"
#include "skin/IntegerText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStorageInfo>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <optional>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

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

// Where the store is a file, this program writes it itself (in Qt's form, below), so
// that a write that fails leaves the file as it was: Qt's own writer renames its copy
// over the file even when the copy came out short on a full disk. The registry (and
// the system's preferences elsewhere) are written through Qt.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr bool kStoreIsAFile = false;
#else
constexpr bool kStoreIsAFile = true;
#endif

// A writer holds the lock for a moment; a lock held longer belongs to a stuck program.
constexpr int kLockWaitMs = 2000;
// Less room than this on the disk, and a failed write is put down to a full disk.
constexpr qint64 kRoomForAWrite = 64 * 1024;

// The store's values as they are now, for the rewrite.
SettingsValues allValues(const QSettings& settings)
{
    SettingsValues values;
    for (const QString& key : settings.allKeys())
        values.append({key, settings.value(key)});
    return values;
}

// Replaces the file with the content once all of it is on the disk; the reason when
// it could not, and then the file is as it was.
QString replaceFile(const QString& file, const QByteArray& content)
{
    const QFileInfo before(file);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (out.write(content) != content.size() || !out.flush()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return why;
    }
#if defined(Q_OS_UNIX)
    if (::fsync(out.handle()) != 0) {
        const QString why = qt_error_string(errno);
        out.cancelWriting();
        return why;
    }
#endif
    // Qt's reader takes a file it read before as unchanged while its size and its time
    // (to the millisecond) are: each version gets a later time than the one before.
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    if (before.exists())
        stamp = std::max(stamp, before.lastModified().addMSecs(1));
    out.setFileTime(stamp, QFileDevice::FileModificationTime);
    if (!out.commit())
        return out.errorString();
    return {};
}

// The reason a write failed, in words for the user: the disk's state where it
// explains the failure, else what the failing step reported.
QString reasonNotStored(const QString& folder, const QString& detail)
{
    QString existing = folder;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    const QStorageInfo disk(existing);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("the disk that holds them is read-only");
    if (disk.isValid() && disk.bytesAvailable() < kRoomForAWrite)
        return QStringLiteral("the disk is full");
    return detail;
}

QString lockProblem(const QLockFile& lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another program kept the settings file locked");
    case QLockFile::PermissionError:
        return QStringLiteral("their folder cannot be written");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("the settings file's lock cannot be written");
}

// Whether the store holds what a write would leave there already: the same text, or
// with a floor, an integer not below it.
bool holdsAlready(const QSettings& settings, const QString& key, const QString& text,
                  std::optional<std::int32_t> floor)
{
    if (statusOf(settings) != SettingsStatus::Ok)
        return false;
    const QVariant stored = settings.value(key);
    if (floor) {
        const std::optional<QString> storedText = textOf(stored);
        const std::optional<std::int32_t> number =
            storedText ? parseInteger(storedText->toStdString()) : std::nullopt;
        return number && *number >= *floor;
    }
    return stored.metaType() == QMetaType::fromType<QString>() && stored.toString() == text;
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

void SettingsStore::writeHighScore(std::string_view name, std::int32_t value)
{
    writeText(name, QString::number(value), value);
}

void SettingsStore::writeIntegers(std::span<const NamedInteger> values)
{
    std::vector<Entry> entries;
    for (const NamedInteger& v : values)
        entries.push_back({keyOf(v.name), QString::number(v.value), std::nullopt});
    writeTexts(std::move(entries));
}

void SettingsStore::writeText(std::string_view name, const QString& text, std::optional<std::int32_t> floor)
{
    writeTexts({{keyOf(name), text, floor}});
}

void SettingsStore::writeTexts(std::vector<Entry> entries)
{
    if (writesHeld_)
        return;
    if (!open_) {
        status_ = SettingsStatus::Closed;
        return;
    }
    const FileState state = stateOf(file_);
    if (state == FileState::NotAFile) {
        fail(QStringLiteral("something other than a file (a folder, say) is in the settings file's place"));
        return;
    }
    if (state == FileState::Foreign && !keepAside(file_)) {
        fail(QStringLiteral("the settings file holds something else and cannot be set aside"));
        return;
    }
    clearAbandonedLock(file_);
    // Values that are stored already need no rewrite of the file (every start writes
    // the five key choices back, mostly unchanged), and take no lock either, so a
    // folder that cannot be written only matters once something changes.
    // Reads the store afresh and drops what it holds already: true when nothing is left.
    const auto dropHeld = [&entries](QSettings& settings) {
        settings.setFallbacksEnabled(false);
        settings.sync();
        std::erase_if(entries, [&settings](const Entry& e) { return holdsAlready(settings, e.key, e.text, e.floor); });
        return entries.empty();
    };
    if (state == FileState::Usable) {
        QSettings settings = openSettings();
        if (dropHeld(settings)) {
            status_ = SettingsStatus::Ok;
            return;
        }
    }
    if (!kStoreIsAFile) {
        QSettings settings = openSettings();
        for (const Entry& e : entries)
            settings.setValue(e.key, e.text);
        settings.sync();
        if (statusOf(settings) == SettingsStatus::Ok)
            status_ = SettingsStatus::Ok;
        else
            fail(QStringLiteral("the system's settings store refused it"));
        return;
    }

    const QString folder = QFileInfo(file_).path();
    if (!QDir().mkpath(folder)) {
        fail(reasonNotStored(folder, QStringLiteral("their folder cannot be made")));
        return;
    }
    // The lock is the one Qt's own writers take, so no two writers mix their values.
    QLockFile lock(file_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        fail(reasonNotStored(folder, lockProblem(lock)));
        return;
    }
    // Under the lock the store is read again: another writer may have stored a value
    // since, and that value stays.
    QSettings settings = openSettings();
    if (dropHeld(settings)) {
        status_ = SettingsStatus::Ok;
        return;
    }
    SettingsValues values = allValues(settings);
    for (const Entry& e : entries) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&e](const auto& v) { return v.first == e.key; });
        if (same != values.end())
            same->second = e.text;
        else
            values.append({e.key, e.text});
    }
    const QString why = replaceFile(file_, settingsFileText(values));
    if (!why.isEmpty()) {
        fail(reasonNotStored(folder, why));
        return;
    }
    status_ = SettingsStatus::Ok;
}

void SettingsStore::fail(const QString& reason)
{
    status_ = SettingsStatus::NotStored;
    if (failureListener_)
        failureListener_(reason);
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
