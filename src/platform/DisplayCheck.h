#pragma once
// Whether the windowing platform the application object is about to load can open its
// display. Qt ends the program with an abort and a hint to reinstall it when it cannot;
// asked first, the program says in one line that there is no display to open.
//
// The platform is the one Qt will pick: the -platform option, else QT_QPA_PLATFORM, else
// xcb; a list ("xcb;wayland") is tried in its order, as Qt does. Only the X11 (xcb) and
// Wayland platforms have a display to check; any other (offscreen, minimal, vnc, ...) is
// left to Qt.

#include <QProcessEnvironment>
#include <QString>

#include <functional>

namespace quibbler {

struct DisplayConnectors {
    // Whether an X display of this name (never empty) can be opened.
    std::function<bool(const QString& display)> x11;
    // Whether the Wayland compositor's socket at this path can be connected to.
    std::function<bool(const QString& socketPath)> wayland;
};

// What the program says when no display can be opened (one line, no program name, no
// line end), or an empty text when one can or the platform has none to check.
// platformOption and displayOption are the values of Qt's -platform and -display
// options, empty when not given.
QString displayProblem(const QString& platformOption, const QString& displayOption,
                       const QProcessEnvironment& environment, const DisplayConnectors& connectors);

// Connectors that really open the display (xcb) and the socket (Wayland).
DisplayConnectors systemDisplayConnectors();

} // namespace quibbler
