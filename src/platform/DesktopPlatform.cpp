#include "platform/DesktopPlatform.h"

namespace quibbler {

namespace {

bool isSet(const QProcessEnvironment& environment, const char* name)
{
    return !environment.value(QString::fromLatin1(name)).isEmpty();
}

bool onWayland(const QProcessEnvironment& environment)
{
    return isSet(environment, "WAYLAND_DISPLAY")
           || environment.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"),
                                                                            Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<EnvironmentSetting> desktopPlatformSettings(const QProcessEnvironment& environment)
{
    std::vector<EnvironmentSetting> settings;
    // XWayland first; a Wayland session without it still gets a window.
    if (!isSet(environment, "QT_QPA_PLATFORM") && onWayland(environment))
        settings.push_back({"QT_QPA_PLATFORM", "xcb;wayland"});
    // Fixed device pixels; an explicit QT_SCALE_FACTOR still applies on top.
    if (!isSet(environment, "QT_ENABLE_HIGHDPI_SCALING"))
        settings.push_back({"QT_ENABLE_HIGHDPI_SCALING", "0"});
    return settings;
}

void chooseDesktopPlatform()
{
    for (const EnvironmentSetting& s : desktopPlatformSettings(QProcessEnvironment::systemEnvironment()))
        qputenv(s.name.constData(), s.value);
}

} // namespace quibbler
