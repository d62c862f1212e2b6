#pragma once
// Pictures made from the cut face for people rather than for the loader: the
// device for the start dialog, the application icon, and the all-segments view.

#include "FaceRenderer.h"

#include <QImage>

namespace quibbler::skingen {

// The device as it lies switched off: background with its released buttons.
QImage devicePicture(const Face& face, int height);

// The device in the middle of a game, scaled into a square.
QImage applicationIcon(const Face& face, int side);

// Every segment lit, as the device's own all-segments test shows it.
QImage allSegmentsPreview(const Face& face);

} // namespace quibbler::skingen
