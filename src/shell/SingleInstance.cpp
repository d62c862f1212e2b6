#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

namespace quibbler {

namespace {

QString baseName(const QString& settingsLocation)
{
    const QByteArray hash = QCryptographicHash::hash(settingsLocation.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("quibbler-sim-") + QString::fromLatin1(hash.toHex().left(16));
}

// A lock left by a copy killed outright names its process number; after a restart, or
// in another process namespace (a container), that number may be this process's own,
// which Qt then takes for a copy still running.
bool heldByThisProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    return lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&pid, nullptr, nullptr) &&
           pid == QCoreApplication::applicationPid();
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsLocation)
{
    // The runtime folder is the user's own (mode 0700), so no other user can hold the
    // lock or ring the bell. Without one this copy runs alone, unreachable by later ones.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString base = QDir(folder).filePath(baseName(settingsLocation));
    running_.emplace(base + QStringLiteral(".lock"));
    running_->setStaleLockTime(0);  // held as long as the copy runs; stale only once it is gone
    front_ = base + QStringLiteral(".front");
    if (!running_->tryLock(0) && heldByThisProcess(*running_)) {
        running_->removeStaleLockFile();
        running_->tryLock(0);
    }
    if (!running_->isLocked()) {
        if (running_->error() == QLockFile::LockFailedError) {
            QFile bell(front_);
            if (bell.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                bell.write("front\n");
                handedOver_ = true;
                return;
            }
        }
        // A lock that cannot be taken for another reason, or a bell that cannot be
        // rung: this copy runs on rather than end without a word.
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
    if (running_ && running_->isLocked())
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
