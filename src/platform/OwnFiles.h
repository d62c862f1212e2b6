#pragma once
// Opening the program's own files (the settings file, its lock, the one-copy lock and
// front file) so that nothing can make an open wait: a pipe or a device in a file's
// place is refused instead of opened for good, and every file is checked to be a
// regular one before it is read or written. Where the system has no such calls, Qt's
// plain file operations stand in.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace quibbler {

enum class EntryKind : std::uint8_t {
    Missing,  // nothing under that name
    File,     // a regular file
    SymLink,  // a symbolic link (not followed)
    Other,    // a folder, a pipe, a socket or a device
};

// What lies under the name itself, a symbolic link not followed.
EntryKind entryKind(const QString& path);

// What tells one version of a file from another without reading it: a write, a
// replacement or a change of size or time gives another identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the regular file a path leads to; none when it leads to no regular
// file (missing, a folder, a pipe).
std::optional<FileIdentity> regularFileIdentity(const QString& path);
// The same for a path in the system's encoding (QFile::encodeName), for a caller that
// looks at one file often.
std::optional<FileIdentity> regularFileIdentity(const QByteArray& encodedPath);

struct FileRead {
    enum class Outcome : std::uint8_t {
        Read,        // bytes holds the whole file
        Missing,     // no file (or a link to none)
        NotAFile,    // a folder, a pipe, a device (also behind a link)
        TooLarge,    // larger than the limit: bytes is empty
        Unreadable,  // the system refused to open or read it
    } outcome;
    QByteArray bytes;
    FileIdentity identity;  // of the file read
};

// Reads a regular file of at most maxBytes without ever waiting for a writer: a link
// is followed (the user may keep the file elsewhere), a pipe is not read.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// Where a link leads, the path it ends at; else the path itself, its folder resolved
// where it exists. Two names of one file give one path.
QString resolvedPath(const QString& path);

} // namespace quibbler
