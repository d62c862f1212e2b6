/*
 * Finds out whether one of the windowing platforms Qt may choose has a display that opens, and
 * otherwise builds one line with the reason for each that failed. displayProblem settles the
 * platform list and tries it in order, stopping at the first entry that works or needs no check.
 * It reaches displays only through the connectors it is handed; systemDisplayConnectors supplies
 * real ones, which connect and close again at once, keeping nothing open for later.
 */
#include "platform/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#if defined(QUIBBLER_HAVE_XCB)
#include <xcb/xcb.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace quibbler {

namespace {

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

QString waylandSocket(const QProcessEnvironment& environment)
{
    // Follows the Wayland client convention: the name defaults to wayland-0, an absolute path is
    // used as it stands, and any other name lies in XDG_RUNTIME_DIR. The result is empty when that
    // folder is needed but not set.
    QString name = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (QDir::isAbsolutePath(name))
        return name;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(name);
}

} // namespace

QString displayProblem(const QString& platformOption, const QString& displayOption,
                       const QProcessEnvironment& environment, const DisplayConnectors& connectors)
{
    QString platforms = platformOption;
    if (platforms.isEmpty())
        platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (platforms.isEmpty())
        platforms = QStringLiteral("xcb");  // the default of Qt's builds on these systems
#endif
    QStringList tried;
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A platform may carry arguments after a colon; only the part before it is the name.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            const QString display =
                displayOption.isEmpty() ? environment.value(QStringLiteral("DISPLAY")) : displayOption;
            if (display.isEmpty())
                tried << QStringLiteral("no X display is named (DISPLAY is not set)");
            else if (connectors.x11(display))
                return {};
            else
                tried << QStringLiteral("the X display %1 cannot be opened").arg(quoted(display));
        } else if (name.startsWith(QLatin1String("wayland"))) {
            const QString socket = waylandSocket(environment);
            if (!socket.isEmpty() && connectors.wayland(socket))
                return {};
            tried << (socket.isEmpty() ? QStringLiteral("no Wayland compositor is named (XDG_RUNTIME_DIR is not set)")
                                       : QStringLiteral("no Wayland compositor answers at %1").arg(quoted(socket)));
        } else {
            // Ends the search even after earlier failures: with "xcb;offscreen" and no X display,
            // there is no problem to report.
            return {};  // a platform without a display to check here
        }
    }
    // No platform was named at all, so the choice is left to Qt.
    if (tried.isEmpty())
        return {};
    return QStringLiteral("there is no display to open: ") + tried.join(QStringLiteral("; "));
}

DisplayConnectors systemDisplayConnectors()
{
    DisplayConnectors connectors;
    connectors.x11 = [](const QString& display) {
#if defined(QUIBBLER_HAVE_XCB)
        // xcb_connect does not return null on failure; the error has to be asked of the
        // connection.
        xcb_connection_t* connection = xcb_connect(QFile::encodeName(display).constData(), nullptr);
        const bool opened = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);  // also frees a connection that failed
        return opened;
#else
        Q_UNUSED(display);
        return true;  // left to Qt
#endif
    };
    connectors.wayland = [](const QString& socketPath) {
#if defined(Q_OS_UNIX)
        const QByteArray path = QFile::encodeName(socketPath);
        sockaddr_un address{};
        // The path must leave room for its closing zero, which the zeroed address supplies; a
        // longer one could not be connected to and would overrun sun_path.
        if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;  // cannot tell: left to Qt
        // Connecting tells more than the file's existence, since a socket file can outlast the
        // compositor that made it.
        const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return answered;
#else
        Q_UNUSED(socketPath);
        return true;
#endif
    };
    return connectors;
}

} // namespace quibbler
