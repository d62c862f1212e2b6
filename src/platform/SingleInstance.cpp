#include "platform/SingleInstance.h"

#include "platform/OwnFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace quibbler {

namespace {

// Named after the file the settings location leads to, so that two names of one file
// (a linked folder, a linked file) give one lock.
QString baseName(const QString& settingsLocation)
{
    const QByteArray hash =
        QCryptographicHash::hash(resolvedPath(settingsLocation).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("quibbler-sim-") + QString::fromLatin1(hash.toHex().left(16));
}

#if defined(Q_OS_UNIX)
// Opens one of the copy's own files in the runtime folder: never through a link, never
// waiting (a pipe there would hold the open for good), and only a regular file; what
// else lies in its place is removed once and the file made anew. -1 when it cannot be.
int openOwnFile(const QString& path, int access)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(name.constData(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            return fd;
        if (fd >= 0)
            ::close(fd);
        if (entryKind(path) == EntryKind::Missing)
            return -1;  // nothing in the way: the open failed for another reason
        if (::unlink(name.constData()) != 0 && ::rmdir(name.constData()) != 0)
            return -1;
    }
    return -1;
}
#endif

// Touches the front file a running copy watches; false when it cannot be written.
bool ringBell(const QString& front)
{
#if defined(Q_OS_UNIX)
    const int fd = openOwnFile(front, O_WRONLY | O_TRUNC);
    if (fd < 0)
        return false;
    const bool rung = ::write(fd, "front\n", 6) == 6;
    ::close(fd);
    return rung;
#else
    QFile bell(front);
    return bell.open(QIODevice::WriteOnly | QIODevice::Truncate) && bell.write("front\n") == 6;
#endif
}

} // namespace

// A record lock on a file that is never removed (a removed file could be locked twice,
// once under each name). A record lock belongs to the process alone: a child it forks
// (Qt starts helpers) does not hold it, even one that never reaches its exec. Where the
// system has no such lock, Qt's lock file, stale once its process is gone.
class SingleInstance::RunningLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Unusable };

    explicit RunningLock(const QString& path)
#if defined(Q_OS_UNIX)
        : fd_(openOwnFile(path, O_RDWR))
    {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;  // from the start, to the end however long
        if (fd_ < 0)
            outcome_ = Outcome::Unusable;
        else if (::fcntl(fd_, F_SETLK, &whole) == 0)
            outcome_ = Outcome::Taken;
        else
            outcome_ = errno == EACCES || errno == EAGAIN ? Outcome::HeldElsewhere : Outcome::Unusable;
    }
    ~RunningLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // lets go of the lock
    }
#else
        : file_(path)
    {
        file_.setStaleLockTime(0);  // held as long as the copy runs
        if (file_.tryLock(0))
            outcome_ = Outcome::Taken;
        else
            outcome_ = file_.error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere : Outcome::Unusable;
    }
#endif
    RunningLock(const RunningLock&) = delete;
    RunningLock& operator=(const RunningLock&) = delete;

    Outcome outcome() const { return outcome_; }

private:
#if defined(Q_OS_UNIX)
    int fd_;
#else
    QLockFile file_;
#endif
    Outcome outcome_ = Outcome::Unusable;
};

SingleInstance::SingleInstance(const QString& settingsLocation)
{
    // The runtime folder is the user's own (mode 0700), so no other user can hold the
    // lock or ring the bell. Without one this copy runs alone, unreachable by later ones.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString base = QDir(folder).filePath(baseName(settingsLocation));
    running_ = std::make_unique<RunningLock>(base + QStringLiteral(".lock"));
    front_ = base + QStringLiteral(".front");
    switch (running_->outcome()) {
    case RunningLock::Outcome::Taken:
        break;
    case RunningLock::Outcome::HeldElsewhere: {
        if (ringBell(front_)) {
            running_.reset();
            handedOver_ = true;
            return;
        }
        [[fallthrough]];  // a bell that cannot be rung: this copy runs on rather than end without a word
    }
    case RunningLock::Outcome::Unusable:
        running_.reset();
        front_.clear();
        return;
    }
    watchFront();
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        watchFront();  // a file removed, or written by replacing it, is watched afresh
        if (raise_)
            raise_();
    });
}

SingleInstance::~SingleInstance()
{
    if (running_)  // this copy held the lock
        QFile::remove(front_);
}

void SingleInstance::watchFront()
{
    if (entryKind(front_) != EntryKind::File) {
#if defined(Q_OS_UNIX)
        if (const int fd = openOwnFile(front_, O_WRONLY); fd >= 0)
            ::close(fd);
#else
        QFile bell(front_);
        bell.open(QIODevice::WriteOnly);
#endif
    }
    if (!watcher_.files().contains(front_))
        watcher_.addPath(front_);
}

void SingleInstance::bringToFront(QWidget* window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace quibbler
