/*
 * Looks at paths and reads small files, through system calls on Unix and through QFileInfo and
 * QFile elsewhere. On Unix the reader opens first and then examines the descriptor, so type, size
 * and bytes all concern one file even if the name is given to another meanwhile.
 */
#include "platform/OwnFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quibbler {

EntryKind entryKind(const QString& path)
{
#if defined(Q_OS_UNIX)
    struct stat st {};
    // Every failure counts as Missing, a folder that may not be searched included.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISLNK(st.st_mode))
        return EntryKind::SymLink;
    return EntryKind::Other;
#else
    const QFileInfo info(path);
    // Asked before exists(), which follows links and would report a link to nothing as Missing.
    if (info.isSymLink())
        return EntryKind::SymLink;
    if (!info.exists())
        return EntryKind::Missing;
    return info.isFile() ? EntryKind::File : EntryKind::Other;
#endif
}

#if defined(Q_OS_UNIX)
namespace {

FileIdentity identityOf(const struct stat& st)
{
    constexpr qint64 kNs = 1'000'000'000;
    // Both times become whole nanoseconds: 2 s and 5 ns give 2,000,000,005. The change time also
    // moves when a program sets the modification time back.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
            st.st_mtim.tv_sec * kNs + st.st_mtim.tv_nsec, st.st_ctim.tv_sec * kNs + st.st_ctim.tv_nsec};
}

}  // namespace
#endif

std::optional<FileIdentity> regularFileIdentity(const QByteArray& encodedPath)
{
#if defined(Q_OS_UNIX)
    struct stat st {};
    if (::stat(encodedPath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return identityOf(st);
#else
    return regularFileIdentity(QFile::decodeName(encodedPath));
#endif
}

std::optional<FileIdentity> regularFileIdentity(const QString& path)
{
#if defined(Q_OS_UNIX)
    return regularFileIdentity(QFile::encodeName(path));
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    // With device and inode left at 0, identity rests on size and times here, and the times step
    // by whole milliseconds.
    return FileIdentity{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000,
                        info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000};
#endif
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
#if defined(Q_OS_UNIX)
    // O_NONBLOCK makes opening a pipe that has no writer return at once, and O_NOCTTY keeps a
    // terminal found here from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return {FileRead::Outcome::Missing, {}, {}};
        // ENXIO is what opening a socket gives, so it counts as a wrong kind of entry rather than
        // a refusal.
        return {
            errno == ENXIO || errno == EISDIR ? FileRead::Outcome::NotAFile : FileRead::Outcome::Unreadable, {}, {}};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {FileRead::Outcome::Unreadable, {}, {}};
    if (!S_ISREG(st.st_mode))
        return {FileRead::Outcome::NotAFile, {}, {}};
    // A file of exactly maxBytes passes. A larger one still reports its identity, though no bytes.
    if (st.st_size > maxBytes)
        return {FileRead::Outcome::TooLarge, {}, identityOf(st)};
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {FileRead::Outcome::Unreadable, {}, {}};
        if (got == 0)
            break;
        bytes.append(buffer, got);
        // Checked after each piece, so at most 16384 bytes beyond the limit are ever held.
        if (bytes.size() > maxBytes)  // grew while it was read
            return {FileRead::Outcome::TooLarge, {}, identityOf(st)};
    }
    // The identity dates from before the first read, so a later look-up can reveal a write that
    // came during the reading.
    return {FileRead::Outcome::Read, bytes, identityOf(st)};
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {FileRead::Outcome::Missing, {}, {}};
    if (!info.isFile())
        return {FileRead::Outcome::NotAFile, {}, {}};
    const FileIdentity identity = regularFileIdentity(path).value_or(FileIdentity{});
    if (info.size() > maxBytes)
        return {FileRead::Outcome::TooLarge, {}, identity};
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {FileRead::Outcome::Unreadable, {}, {}};
    return {FileRead::Outcome::Read, in.readAll(), identity};
#endif
}

QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString whole = info.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    // The canonical path is empty for a file that does not exist yet, so only its folder is
    // resolved: if /a/link leads to /data, /a/link/new.ini gives /data/new.ini.
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

}  // namespace quibbler
