#include "skin/FacePainter.h"

#include <QPainter>

namespace quibbler {

namespace {

QRect rectOf(const Box& b) { return {b.left, b.top, b.width, b.height}; }

void paintBackdrop(QPainter& painter, const Component& c)
{
    const QRect box = rectOf(c.box);
    if (c.stretch) {
        painter.drawImage(box, c.picture);
        return;
    }
    // Centred, each quotient truncated toward zero, so that a picture larger than
    // the screen is cut evenly on both sides.
    const int x = (box.width() - c.picture.width()) / 2;
    const int y = (box.height() - c.picture.height()) / 2;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(QPoint(box.left() + x, box.top() + y), c.picture);
    painter.restore();
}

} // namespace

void paintFace(QPainter& painter, const Panel& panel, const QRect& area, const QColor& windowColour)
{
    painter.save();
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, windowColour);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (Id id : drawingOrder()) {
        const Component& c = panel[id];
        if (!c.visible || c.picture.isNull() || c.box.empty())
            continue;
        const QRect box = rectOf(c.box);
        if (!box.intersects(area))
            continue;
        if (id == Id::im_backdrop) {
            paintBackdrop(painter, c);
        } else if (c.stretch) {
            painter.drawImage(box, c.picture);
        } else {
            const QRect source(0, 0, std::min(box.width(), c.picture.width()), std::min(box.height(), c.picture.height()));
            painter.drawImage(box.topLeft(), c.picture, source);
        }
    }
    painter.restore();
}

} // namespace quibbler
