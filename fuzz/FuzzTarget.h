#pragma once
// What every fuzz target shares: the two entry points libFuzzer calls, and a scratch
// folder in which a target writes the fuzzed bytes as the file the program reads.
//
// A target is built either as a libFuzzer program (QUIBBLER_FUZZ) or as a plain one
// that runs the files it is given once each (Replay.cpp); the target's code is the
// same in both.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quibbler::fuzz {

// The fuzzed bytes without a copy; valid while libFuzzer's buffer is.
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A temporary folder of the target's own, in memory when the system has a RAM disk
// (every input is written to a file, so the disk would otherwise set the pace).
// Removed when the target ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Replaces the file with the bytes, making the folders on the way. A file whose
    // modified time is given gets that time, so that a reader which caches by time and
    // size sees every new content as a change.
    void write(const QString& name, const QByteArray& bytes, qint64 modifiedSecs = -1) const;

private:
    QTemporaryDir dir_;
};

// Ends the run with a message when a property the target checks does not hold;
// libFuzzer reports it as a crash and keeps the input.
[[noreturn]] void fail(const char* what);
inline void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

} // namespace quibbler::fuzz
