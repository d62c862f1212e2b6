#pragma once
// Draws the device face: the window colour, then every visible picture in
// drawing order. A picture is drawn at its natural size from its box's top-left
// corner and cut at the box; the set button is stretched to its box; the
// backdrop covers the window, centred or stretched. Transparency is part of
// each picture already (the loader applies the format's rule).

#include "panel/Panel.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace quibbler {

void paintFace(QPainter& painter, const Panel& panel, const QRect& area, const QColor& windowColour);

} // namespace quibbler
