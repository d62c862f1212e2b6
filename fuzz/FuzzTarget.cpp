/*
 * Gives fuzz targets a scratch folder for their input files and one way to stop a run. Set-up and
 * write errors end in fail(), so a target doesn't carry on with a file that was not written.
 */
#include "FuzzTarget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace quibbler::fuzz {

namespace {

QString scratchTemplate()
{
    // Prefers the memory-backed folder when it is a writable directory, and falls back to the
    // system's temporary folder.
    const QFileInfo ramDisk(QStringLiteral("/dev/shm"));
    const QString base = ramDisk.isDir() && ramDisk.isWritable() ? ramDisk.filePath() : QDir::tempPath();
    return base + QStringLiteral("/quibbler-fuzz-XXXXXX");
}

} // namespace

ScratchFolder::ScratchFolder() : dir_(scratchTemplate())
{
    if (!dir_.isValid())
        fail("cannot make the scratch folder");
}

void ScratchFolder::write(const QString& name, const QByteArray& bytes, qint64 modifiedSecs) const
{
    const QString file = path(name);
    if (!QDir().mkpath(QFileInfo(file).path()))
        fail("cannot make a folder in the scratch folder");
    QFile out(file);
    // Flushed before the time is set, which the close would set again otherwise.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
        fail("cannot write a file in the scratch folder");
    // A negative time leaves the file's own write time; 0 is a real time, the epoch.
    if (modifiedSecs >= 0)
        out.setFileTime(QDateTime::fromSecsSinceEpoch(modifiedSecs), QFileDevice::FileModificationTime);
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    // Raises SIGABRT without running destructors, so callers need no path for a return.
    std::abort();
}

} // namespace quibbler::fuzz
