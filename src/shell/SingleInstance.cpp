#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace quibbler {

namespace {

QString baseName(const QString& settingsLocation)
{
    const QByteArray hash = QCryptographicHash::hash(settingsLocation.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("quibbler-sim-") + QString::fromLatin1(hash.toHex().left(16));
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
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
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
        QFile bell(front_);
        if (bell.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            bell.write("front\n");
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
    if (!QFile::exists(front_)) {
        QFile bell(front_);
        bell.open(QIODevice::WriteOnly);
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
