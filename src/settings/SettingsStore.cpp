// The settings store. Qt reads the file (and, on Windows and macOS, reads and writes the
// system's store); where the store is a file, this program writes it itself.
//
// Qt's own writer loses the error of a write cut short: when the disk fills (or the
// process's file-size limit is reached) after the first bytes of its new copy, QSettings
// still renames that short copy over the file and reports NoError, so every value past
// the cut is gone and nobody is told (seen with Qt 6.4; only a copy that cannot be
// started at all reports AccessError). Its sync also gives no place to look at the file
// under its lock before it writes, which a high score needs: it is never stored below
// the one another copy of the program stored a moment before. The writer here
// (writeTexts, replaceFile) takes the same lock, reads the file again under it, checks
// every step, syncs the copy to the disk before it replaces the file, and on any failure
// leaves the file as it was and says why. A format registered with
// QSettings::registerFormat would see the short write (its write function can flush and
// fail), but not the high score's check, and it needs a reader of its own in place of
// Qt's INI reader, whose reading of hand-edited files the store keeps.
#include "settings/SettingsStore.h"

#include "platform/OwnFiles.h"
#include "settings/SettingsFileCheck.h"
#include "settings/SettingsFileText.h"
#include "skin/IntegerText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace quibbler {

namespace {

// A writer killed between creating the store's lock file and writing its process id
// into it leaves an empty lock, which Qt would wait 30 seconds for before it counts
// as stale; every live writer fills its lock at once, so an empty one is abandoned.
void clearAbandonedLock(const QString& lock)
{
    if (entryKind(lock) == EntryKind::File && QFileInfo(lock).size() == 0)
        QFile::remove(lock);
}

// Where the store is a file, this program writes it itself, in Qt's form (see the top
// of this file for why). The registry (and the system's preferences elsewhere) are
// written through Qt.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr bool kStoreIsAFile = false;
#else
constexpr bool kStoreIsAFile = true;
#endif

// The store's file, found without opening any: it is the one Qt names for the company
// and the program in the user's configuration folder. Only that file is ever read (no
// company-wide "Tamrick.conf", no system-wide files), and only once it is known to be
// a regular file.
QString storeFile()
{
    if (!kStoreIsAFile) {
        const QSettings company(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"));
        return QFileInfo(company.fileName()).path() + QStringLiteral("/Tamrick/Larkspur50.conf");
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Tamrick/Larkspur50.conf");
}

// A fresh view of the store for every operation. QSettings keeps the first error it
// meets for the life of the object, so one object per operation is what lets each
// write report its own outcome; Qt shares the parsed file between such objects and
// re-reads it only when it changed on disk.
QSettings openSettings(const QString& file)
{
    if (!kStoreIsAFile)
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"),
                         QStringLiteral("Larkspur50"));
    return QSettings(file, QSettings::IniFormat);
}

// The file a write replaces is kept beside the new one, so nothing that was in it is
// lost. A link is set aside itself: what it leads to stays as it is.
bool keepAside(const QString& file)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(file).toStdString()),
                            std::filesystem::path(QFile::encodeName(file + QStringLiteral(".damaged")).toStdString()),
                            error);
    return !error;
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

// A writer holds the lock for a moment; a lock held longer belongs to a stuck program.
constexpr int kLockWaitMs = 2000;
// Less free space than this on the disk, and a failed write is put down to a full disk.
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
// with a floor (a high score's), a high score not below it.
template <typename Floor>
bool holdsAlready(const QSettings& settings, const QString& key, const std::optional<QString>& text,
                  const std::optional<Floor>& floor)
{
    if (statusOf(settings) != SettingsStatus::Ok)
        return false;
    if (!text)
        return !settings.contains(key);  // a removal, done already
    const QVariant stored = settings.value(key);
    if (floor) {
        const std::optional<QString> storedText = textOf(stored);
        const std::optional<std::int32_t> number =
            storedText ? parseInteger(storedText->toStdString()) : std::nullopt;
        return number && *number >= floor->value && floor->entry->holds(*number);
    }
    return stored.metaType() == QMetaType::fromType<QString>() && stored.toString() == text;
}

} // namespace

SettingsStore::SettingsStore() : file_(storeFile()), encodedFile_(QFile::encodeName(file_)) {}

SettingsStore::FileState SettingsStore::fileState()
{
    if (!kStoreIsAFile)
        return FileState::Usable;
    seen_ = regularFileIdentity(encodedFile_);
    if (seen_ && verdict_ && verdict_->identity == *seen_)
        return verdict_->state;
    const FileRead read = readRegularFile(file_, kMaxSettingsFileBytes);
    FileState state = FileState::Usable;
    switch (read.outcome) {
    case FileRead::Outcome::Missing:
    case FileRead::Outcome::Unreadable:  // Qt reports what it cannot read
        return FileState::Usable;
    case FileRead::Outcome::NotAFile:
        return FileState::NotAFile;
    case FileRead::Outcome::TooLarge:
        state = FileState::Foreign;
        break;
    case FileRead::Outcome::Read:
        if (!isSettingsText(read.bytes) || holdsStreamedValueOtherThanNumber(read.bytes))
            state = FileState::Foreign;
        break;
    }
    verdict_ = Verdict{read.identity, state};
    return state;
}

std::optional<QString> SettingsStore::readText(std::string_view name)
{
    if (!open_) {
        status_ = SettingsStatus::Closed;
        return std::nullopt;
    }
    switch (fileState()) {
    case FileState::Usable:
        break;
    case FileState::NotAFile:
        status_ = SettingsStatus::NotStored;
        return std::nullopt;
    case FileState::Foreign:
        status_ = SettingsStatus::Damaged;
        return std::nullopt;
    }
    const QSettings& settings = view();
    const std::optional<QString> text = textOf(settings.value(keyOf(name)));
    status_ = statusOf(settings);
    return text;
}

QSettings& SettingsStore::view()
{
    // Qt's view of one version of the file answers every read of that version; another
    // version (a write, a hand edit, a replacement) gets a view of its own, and where
    // the version cannot be told (no file, the registry) every look gets a fresh one.
    if (!view_ || !seen_ || viewOf_ != seen_) {
        view_ = kStoreIsAFile ? std::make_unique<QSettings>(file_, QSettings::IniFormat)
                              : std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                            QStringLiteral("Tamrick"), QStringLiteral("Larkspur50"));
        view_->setFallbacksEnabled(false);  // only this user's values, in this file
        viewOf_ = seen_;
    }
    return *view_;
}

std::int32_t SettingsStore::readInteger(std::string_view name, std::int32_t fallback)
{
    const std::optional<QString> text = readText(name);
    if (!text)
        return fallback;
    return parseInteger(text->toStdString()).value_or(fallback);
}

bool SettingsStore::readBool(std::string_view name, bool fallback)
{
    // Besides numbers, the words Qt itself writes for a Boolean, in any letter case.
    const std::optional<QString> text = readText(name);
    if (!text)
        return fallback;
    if (text->compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
        return false;
    return parseInteger(text->toStdString()).value_or(fallback ? 1 : 0) != 0;
}

void SettingsStore::writeInteger(std::string_view name, std::int32_t value)
{
    writeText(name, QString::number(value));
}

void SettingsStore::writeBool(std::string_view name, bool value)
{
    writeText(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::writeHighScore(const setting::Number& entry, std::int32_t value)
{
    writeText(entry.name, QString::number(value), Floor{value, &entry});
}

void SettingsStore::writeIntegers(std::span<const NamedInteger> values)
{
    std::vector<Entry> entries;
    for (const NamedInteger& v : values)
        entries.push_back({keyOf(v.name), QString::number(v.value), std::nullopt});
    writeTexts(std::move(entries));
}

void SettingsStore::remove(std::string_view name)
{
    writeTexts({{keyOf(name), std::nullopt, std::nullopt}});
}

void SettingsStore::writeText(std::string_view name, const QString& text, std::optional<Floor> floor)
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
    const FileState state = fileState();
    if (state == FileState::NotAFile) {
        fail(QStringLiteral("the settings file is not a regular file (a folder or a pipe is in its place)"));
        return;
    }
    if (state == FileState::Foreign && !keepAside(file_)) {
        fail(QStringLiteral("the settings file holds something else and cannot be set aside"));
        return;
    }
    // The lock is named after the file the store's name leads to, so that copies that
    // reach one file by two names (a linked folder, a linked file) take one lock.
    // (Through a linked folder the lock beside the name is that file's already.)
    const QString lockFile =
        (entryKind(file_) == EntryKind::SymLink ? resolvedPath(file_) : file_) + QStringLiteral(".lock");
    clearAbandonedLock(lockFile);
    // Values that are stored already need no rewrite of the file (every start writes
    // the five key choices back, mostly unchanged), and take no lock either, so a
    // folder that cannot be written only matters once something changes.
    // Drops what the store holds already, as it is now: true when nothing is left.
    const auto dropHeld = [&entries](const QSettings& settings) {
        std::erase_if(entries, [&settings](const Entry& e) { return holdsAlready(settings, e.key, e.text, e.floor); });
        return entries.empty();
    };
    if (state == FileState::Usable) {
        if (dropHeld(view())) {
            status_ = SettingsStatus::Ok;
            return;
        }
    }
    if (!kStoreIsAFile) {
        QSettings settings = openSettings(file_);
        for (const Entry& e : entries) {
            if (e.text)
                settings.setValue(e.key, *e.text);
            else
                settings.remove(e.key);
        }
        settings.sync();
        if (statusOf(settings) == SettingsStatus::Ok)
            status_ = SettingsStatus::Ok;
        else
            fail(QStringLiteral("the system's settings store refused it"));
        return;
    }

    const QString folder = QFileInfo(file_).path();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        fail(reasonNotStored(folder, QStringLiteral("their folder cannot be made")));
        return;
    }
    // The lock is the one Qt's own writers take, so no two writers mix their values.
    // Qt reads a lock that is there already to see whether its writer still runs: only
    // a regular file is left to it (a pipe would hold the read for ever, a folder is no
    // lock of any writer's).
    if (const EntryKind lockKind = entryKind(lockFile); lockKind != EntryKind::Missing && lockKind != EntryKind::File) {
        fail(QStringLiteral("something other than a file (%1) is in the place of the settings file's lock, %2")
                 .arg(lockKind == EntryKind::SymLink ? QStringLiteral("a link") : QStringLiteral("a folder or a pipe"),
                      lockFile));
        return;
    }
    QLockFile lock(lockFile);
    if (!lock.tryLock(kLockWaitMs)) {
        fail(reasonNotStored(folder, lockProblem(lock)));
        return;
    }
    // Under the lock the store is looked at again: another writer may have stored a
    // value since, and that value stays.
    if (fileState() != FileState::Usable) {
        fail(QStringLiteral("the settings file was replaced by something else while it was written"));
        return;
    }
    const QSettings& settings = view();
    if (dropHeld(settings)) {
        status_ = SettingsStatus::Ok;
        return;
    }
    SettingsValues values = allValues(settings);
    // Qt lists a key "/" but gives no value for it: its line is kept as it is.
    QByteArrayList keptLines;
    if (const FileRead read = readRegularFile(file_, kMaxSettingsFileBytes); read.outcome == FileRead::Outcome::Read)
        if (const QByteArray line = lineOfSlashKey(read.bytes); !line.isEmpty())
            keptLines.append(line);
    values.removeIf([](const auto& v) { return v.first.count(u'/') == v.first.size(); });
    for (const Entry& e : entries) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&e](const auto& v) { return v.first == e.key; });
        if (!e.text) {
            if (same != values.end())
                values.erase(same);
        } else if (same != values.end()) {
            same->second = *e.text;
        } else {
            values.append({e.key, *e.text});
        }
    }
    const QString why = replaceFile(file_, settingsFileText(values, keptLines));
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
    return kStoreIsAFile ? file_ : openSettings(file_).fileName();
}

} // namespace quibbler
