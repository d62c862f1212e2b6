#pragma once
// Draws the device face: the window colour, then every visible picture in
// drawing order. A picture is drawn at its natural size from its box's top-left
// corner and cut at the box; the set button is stretched to its box; the
// backdrop covers the window, centred or stretched. Transparency is part of
// each picture already (the loader applies the format's rule).
//
// A skin may ask for the faint unlit segments of a real LCD: with an opacity
// above 0, every hidden segment of the LCD (play field, indicators, miss marks)
// is drawn at that opacity, and every digit cell shows the 8 of its glyph set
// so, all of them just above the device picture and so under every lit segment.
// Buttons, the overlay, the backdrop and the logo never take part.

#include "panel/Panel.h"
#include "skin/Zoom.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace quibbler {

// Where the parts of a zoomed face land in the window: the skin's pictures (and the
// unlit segments) through `skin`, the game menu's through `menu`; the backdrop and
// the logo stay where the face has them. The default is the face as it is.
struct FaceLayout {
    FaceZoom skin;
    FaceZoom menu;

    const FaceZoom& of(Id id) const;
    bool identity() const { return skin.identity() && menu.identity(); }
    // The window pixels of the component's box.
    QRect windowBox(Id id, const Box& box) const;
};

// `unlitPercent`: opacity of the unlit segments, 0 (none, the plain face) to 100.
// `area` is in window coordinates.
void paintFace(QPainter& painter, const Panel& panel, const QRect& area, const QColor& windowColour,
               int unlitPercent = 0, const FaceLayout& layout = {});

// The topmost visible component whose box, where the layout puts it, holds the
// window point; Id::None if none does.
Id hitTest(const Panel& panel, const FaceLayout& layout, QPoint window);

// Whether the component is one of the LCD's own segments (number glyphs, which are
// never shown themselves, are not).
bool isLcdSegment(Id id);

} // namespace quibbler
