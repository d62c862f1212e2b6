#pragma once
// Choices made before the application object exists, from the environment the
// program was started in: which windowing platform to run on and whether the
// desktop's scale applies.
//
// The program places and drags its own windows, which only X11 lets a client do:
// on a Wayland session it runs through XWayland unless the environment names a
// platform itself. Its windows are laid out in fixed screen pixels: the desktop's
// text scale (Xft.dpi) does not resize them unless the environment asks for
// scaling itself.

#include <QByteArray>
#include <QProcessEnvironment>

#include <vector>

namespace quibbler {

struct EnvironmentSetting {
    QByteArray name;
    QByteArray value;

    bool operator==(const EnvironmentSetting&) const = default;
};

// What to add to `environment`; nothing that is set there already is changed.
std::vector<EnvironmentSetting> desktopPlatformSettings(const QProcessEnvironment& environment);

// Applies those settings to this process. Call first thing in main().
void chooseDesktopPlatform();

} // namespace quibbler
