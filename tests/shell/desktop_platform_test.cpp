// The platform and scaling choices made before the application object exists.

#include "platform/DesktopPlatform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace quibbler {
namespace {

// Each row hands desktopPlatformSettings an environment built from literal name and value pairs
// and compares the whole list of settings it returns. The environment starts empty, so a variable
// that a row does not name is unset, whatever the desktop running the tests has.
QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(DesktopPlatform, XWaylandOnWaylandAndFixedPixelsUnlessTheEnvironmentSaysOtherwise)
{
    // The expected lists are compared as vectors, so order counts: the platform setting comes
    // before the scaling one. A variable the user has set is left out of the result, not repeated
    // with the user's value.
    const EnvironmentSetting xcb{"QT_QPA_PLATFORM", "xcb;wayland"};
    const EnvironmentSetting fixed{"QT_ENABLE_HIGHDPI_SCALING", "0"};
    const struct {
        const char* what;
        QProcessEnvironment environment;
        std::vector<EnvironmentSetting> expected;
    } cases[] = {
        {"an X11 session", environmentOf({{"DISPLAY", ":0"}}), {fixed}},
        {"a Wayland session", environmentOf({{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}), {xcb, fixed}},
        {"a Wayland session by its type", environmentOf({{"XDG_SESSION_TYPE", "wayland"}}), {xcb, fixed}},
        {"an empty WAYLAND_DISPLAY", environmentOf({{"WAYLAND_DISPLAY", ""}}), {fixed}},
        {"the user's platform wins", environmentOf({{"WAYLAND_DISPLAY", "w"}, {"QT_QPA_PLATFORM", "wayland"}}), {fixed}},
        {"the user's own scaling wins", environmentOf({{"QT_ENABLE_HIGHDPI_SCALING", "1"}}), {}},
        {"an explicit scale factor is left to apply", environmentOf({{"QT_SCALE_FACTOR", "2"}}), {fixed}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopPlatformSettings(c.environment), c.expected) << c.what;
}

} // namespace
} // namespace quibbler
