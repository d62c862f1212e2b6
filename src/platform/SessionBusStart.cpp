#include "platform/SessionBusStart.h"

#if defined(QUIBBLER_HAVE_DBUS)
#include <QDBusConnection>
#include <QGuiApplication>
#endif

namespace quibbler {

std::jthread startSessionBus()
{
#if defined(QUIBBLER_HAVE_DBUS)
    // The two platforms whose accessibility bridge speaks over the session bus.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return std::jthread([] { QDBusConnection::sessionBus(); });
#endif
    return {};
}

} // namespace quibbler
