#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

namespace quibbler {

namespace {

constexpr int kWaitMs = 1000;

QString serverName(const QString& settingsLocation)
{
    const QByteArray hash = QCryptographicHash::hash(settingsLocation.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("quibbler-sim-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsLocation)
{
    const QString name = serverName(settingsLocation);
    // Two starts at the same moment take turns; without the lock (no temporary folder)
    // they go on, and at worst both run.
    QLockFile turn(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock")));
    turn.tryLock(2 * kWaitMs);

    QLocalSocket running;
    running.connectToServer(name);
    if (running.waitForConnected(kWaitMs)) {
        running.write("front\n");
        running.waitForBytesWritten(kWaitMs);
        running.disconnectFromServer();
        handedOver_ = true;
        return;
    }
    QLocalServer::removeServer(name);  // the socket of a copy that was killed
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name))
        return;  // this copy runs alone, unreachable by later ones
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            later->disconnectFromServer();
            if (raise_)
                raise_();
        }
    });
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
