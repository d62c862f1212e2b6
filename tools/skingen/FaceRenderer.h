#pragma once
// Cuts the face art into the skin's pictures: every component's element is
// rendered alone, at its place in the device area, and cropped to its box.

#include "panel/Components.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace quibbler::skingen {

struct SkinPicture {
    QRect box;       // in pixels of the device area
    QImage picture;  // null for a component that has a box only
};

struct Face {
    QSize size;  // the device area: the art's view box
    std::array<SkinPicture, kSkinPictureCount> pictures;

    const SkinPicture& operator[](Id id) const { return pictures[static_cast<std::size_t>(index(id))]; }
};

// Throws SkinError naming every component the art lacks, or the first one
// whose element cannot be cut into a picture.
Face renderFace(const QString& svgPath);

// A whole SVG document rendered at the size of its view box.
QImage renderDocument(const QString& svgPath);

} // namespace quibbler::skingen
