#pragma once
// Where the main window goes on the screen, and how a drag moves it.

#include <QPoint>
#include <QSize>

namespace quibbler {

// Centred on a screen of that size, never above or left of its top-left corner;
// quotients truncated toward zero.
QPoint centredOn(QSize screen, QSize window);
// The same on the primary screen, in screen coordinates.
QPoint centredOnPrimaryScreen(QSize window);

// Where the main window goes. Fullscreen: centred (never above or left of the screen). Windowed: at the top
// edge, centred horizontally; the left may be negative for a device wider than
// the screen. Quotients are truncated toward zero.
QPoint mainWindowPosition(bool isFullscreen, QSize screen, QSize window);

// One pointer move of a windowed drag, with `pointer` in the pressed handle's own
// coordinates. Sideways the window follows without limit; upward it follows only
// while its top stays above the screen's top edge, and at most until one row of it
// is left on the screen; at the top the vertical origin follows the pointer, so the
// next upward movement takes effect at once.
QPoint dragMove(QPoint window, int clientHeight, QPoint pointer, QPoint& dragOrigin);

} // namespace quibbler
