#pragma once
// The zoom of the main window in its two presentations. Windowed, the whole window
// is the zoomed face: the window grows, and placement and dragging work on its
// zoomed size. Fullscreen, the window stays the screen with its backdrop and logo,
// the device area grows inside it (centred sideways when the skin centres it, from
// the same top), and the game menu grows from the window's top-left corner.
//
// A zoom fits when the zoomed window (windowed) or the zoomed device area and the
// open game menu (fullscreen) lie within the screen; 100 % always fits.

#include "skin/FacePainter.h"
#include "skin/SkinLoader.h"

#include <QRect>
#include <QSize>

#include <optional>

namespace quibbler {

struct WindowZoom {
    int percent = 100;
    FaceLayout layout;
    QSize windowSize;  // the client size the window takes
};

// The window zoomed to `percent` for the look a skin load left; none if it does not fit.
std::optional<WindowZoom> zoomWindow(int percent, const WindowLook& look, bool isFullscreen, QSize screen);

// The largest step up to `percent` that fits (100 % at least).
WindowZoom fittingZoom(int percent, const WindowLook& look, bool isFullscreen, QSize screen);

// The size the window is given: each side of `size` kept to 1..kMaxClientSide pixels.
QSize clientPixels(QSize size);

// The device area: the boxes of the skin's pictures (face coordinates) together,
// within `window`.
QRect deviceArea(const Panel& panel, const QRect& window);

} // namespace quibbler
