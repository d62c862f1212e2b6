#include "platform/SessionBusStart.h"

#if defined(QUIBBLER_HAVE_DBUS)
#include <QDBusConnection>
#include <QGuiApplication>
#endif

namespace quibbler {

BackgroundWork<void> startSessionBus()
{
#if defined(QUIBBLER_HAVE_DBUS)
    // The two platforms whose accessibility bridge speaks over the session bus.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return startInBackground([] { QDBusConnection::sessionBus(); });
#endif
    return {};
}

} // namespace quibbler
