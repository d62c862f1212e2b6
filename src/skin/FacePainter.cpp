/*
 * Paints the device face from a panel's components and finds the component under a window point.
 * Painting goes through the drawing order forwards, so later pictures cover earlier ones, and the
 * hit test goes through it backwards to meet the topmost first. Boxes are kept in face coordinates
 * while the repaint area and the mouse point are in window coordinates; the layout picks each
 * component's zoom and maps its box, so painting and hit testing agree on where things are.
 */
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
    // With a box 240 high and a picture 245 high, -5 / 2 gives -2: two rows are cut at the top and
    // three at the bottom.
    const int y = (box.height() - c.picture.height()) / 2;
    painter.save();
    // Intersecting keeps the repaint area's clip in force; replacing it would let the backdrop
    // paint over pixels outside that area.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawImage(QPoint(box.left() + x, box.top() + y), c.picture);
    painter.restore();
}

// At natural size from the box's top-left corner, cut at the box.
void paintInBox(QPainter& painter, const QRect& box, const QImage& picture)
{
    const QRect source(0, 0, std::min(box.width(), picture.width()), std::min(box.height(), picture.height()));
    painter.drawImage(box.topLeft(), picture, source);
}

// Relies on the five digit cells having consecutive indexes.
bool isDigitCell(Id id) { return index(id) >= index(Id::im_panel_digit_pos_1) && index(id) <= index(Id::im_panel_digit_pos_5); }

// What an unlit segment shows faintly: its own picture while hidden; a digit cell,
// always, the 8 of its glyph set beneath whatever digit it shows.
const QImage* unlitPicture(const Panel& panel, Id id)
{
    if (id == Id::im_panel_digit_pos_5)
        return &panel[Id::im_panel_number_small_8].picture;
    if (isDigitCell(id))
        return &panel[Id::im_panel_number_8].picture;
    // A visible segment gets none, as its lit picture is drawn anyway.
    return panel.visible(id) ? nullptr : &panel[id].picture;
}

// Draws in face coordinates from here on, through the zoom (smoothly unless crisp).
void zoomPainter(QPainter& painter, const FaceZoom& zoom)
{
    if (zoom.identity())
        return;
    // This replaces the painter's transform instead of adding to it, so callers save the painter
    // before and restore it after.
    painter.setTransform(zoom.transform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !zoom.crisp());
}

void paintUnlitSegments(QPainter& painter, const Panel& panel, const QRect& area, int percent, const FaceLayout& layout)
{
    painter.save();
    painter.setOpacity(percent / 100.0);
    zoomPainter(painter, layout.skin);
    for (Id id : drawingOrder()) {
        if (!isLcdSegment(id))
            continue;
        const QImage* picture = unlitPicture(panel, id);
        const QRect box = rectOf(panel[id].box);
        if (picture && !picture->isNull() && !box.isEmpty() && layout.windowBox(id, panel[id].box).intersects(area))
            paintInBox(painter, box, *picture);
    }
    painter.restore();
}

} // namespace

const FaceZoom& FaceLayout::of(Id id) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const FaceZoom unmoved;
    if (index(id) < kSkinPictureCount)
        return skin;
    if (id == Id::btn_game_menu_background || id == Id::btn_game_menu_top)
        return menu;
    return unmoved;
}

QRect FaceLayout::windowBox(Id id, const Box& box) const
{
    const QRect face = rectOf(box);
    const FaceZoom& zoom = of(id);
    return zoom.identity() ? face : zoom.toWindow(face);
}

Id hitTest(const Panel& panel, const FaceLayout& layout, QPoint window)
{
    if (layout.identity())
        return panel.hitTest(window.x(), window.y());
    const auto& order = drawingOrder();
    // Only the box counts: a visible component is hit even where its picture is transparent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Component& c = panel[*it];
        if (c.visible && !c.box.empty() && layout.windowBox(*it, c.box).contains(window))
            return *it;
    }
    return Id::None;
}

bool isLcdSegment(Id id)
{
    const int i = index(id);
    // Two index ranges, ends included, so an Id's place in the enumeration decides whether it
    // counts as a segment.
    return (i >= index(Id::im_panel_game_a) && i <= index(Id::im_panel_miss_3)) ||
           (i >= index(Id::im_hero_1_1) && i <= index(Id::im_item_top_3_5));
}

void paintFace(QPainter& painter, const Panel& panel, const QRect& area, const QColor& windowColour, int unlitPercent,
               const FaceLayout& layout)
{
    painter.save();
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // In Source mode the colour replaces the old pixels, alpha included; blended, a translucent
    // colour would let the previous frame show through.
    painter.fillRect(area, windowColour);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The unlit segments lie just above the device picture.
    const int unlitLayer = info(Id::im_background).drawPosition;
    bool unlitDone = unlitPercent <= 0;
    for (Id id : drawingOrder()) {
        // Tested before the visibility check, so that even a hidden component above the device
        // picture sets off the unlit layer.
        if (!unlitDone && info(id).drawPosition > unlitLayer) {
            paintUnlitSegments(painter, panel, area, std::min(unlitPercent, 100), layout);
            unlitDone = true;
        }
        const Component& c = panel[id];
        if (!c.visible || c.picture.isNull() || c.box.empty())
            continue;
        const QRect box = rectOf(c.box);
        if (!layout.windowBox(id, c.box).intersects(area))
            continue;
        const bool moved = !layout.of(id).identity();
        if (moved) {
            painter.save();
            zoomPainter(painter, layout.of(id));
        }
        if (id == Id::im_backdrop)
            paintBackdrop(painter, c);
        else if (c.stretch)
            painter.drawImage(box, c.picture);
        else
            paintInBox(painter, box, c.picture);
        if (moved)
            painter.restore();
    }
    painter.restore();
}

} // namespace quibbler
