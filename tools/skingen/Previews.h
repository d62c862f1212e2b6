#pragma once
// Pictures made from the cut face for people rather than for the loader: the
// device for the start dialog, the application icon, and the all-segments view.

#include "FaceRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quibbler::skingen {

// The device as it lies switched off: background with its released buttons.
QImage devicePicture(const Face& face, int height);

// The device in the middle of a game, scaled into a square.
QImage applicationIcon(const Face& face, int side);

// The same icon as SVG: the face art itself, squared, with what the moment does
// not show hidden.
QByteArray applicationIconSvg(const QString& faceSvgPath, const Face& face);

// Every segment lit, as the device's own all-segments test shows it.
QImage allSegmentsPreview(const Face& face);

} // namespace quibbler::skingen
