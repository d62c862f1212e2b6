/*
 * Each setter returns early when nothing differs, stores the value, then reports a box only if the
 * screen can look different.
 */
#include "panel/Panel.h"

namespace quibbler {

namespace {
bool samePicture(const QImage& a, const QImage& b)
{
    // Compares cache keys, not pixels: copies of one QImage match, while equal images loaded
    // separately count as a change.
    return a.isNull() ? b.isNull() : (!b.isNull() && a.cacheKey() == b.cacheKey());
}
} // namespace

Panel::Panel()
{
    for (int i = 0; i < kComponentCount; ++i)
        components_[static_cast<std::size_t>(i)].visible = kComponents[static_cast<std::size_t>(i)].shownAtStart;
}

void Panel::setVisible(Id id, bool visible)
{
    Component& c = components_[slot(id)];
    if (c.visible == visible)
        return;
    c.visible = visible;
    if (!c.picture.isNull())
        changed(c.box);
}

void Panel::setPicture(Id id, const QImage& picture)
{
    Component& c = components_[slot(id)];
    if (samePicture(c.picture, picture))
        return;
    c.picture = picture;
    // Reported even for a null picture, since the old one must be erased.
    if (c.visible)
        changed(c.box);
}

void Panel::setBox(Id id, const Box& box)
{
    Component& c = components_[slot(id)];
    if (c.box == box)
        return;
    const Box old = c.box;
    c.box = box;
    if (c.visible && !c.picture.isNull()) {
        // Both areas need repainting: the one left and the one entered.
        changed(old);
        changed(box);
    }
}

void Panel::setStretch(Id id, bool stretch)
{
    Component& c = components_[slot(id)];
    if (c.stretch == stretch)
        return;
    c.stretch = stretch;
    if (c.visible && !c.picture.isNull())
        changed(c.box);
}

Id Panel::hitTest(int x, int y) const
{
    const auto& order = drawingOrder();
    // Walks from the top down, so the first hit covers the rest. A visible box counts even without
    // a picture.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Component& c = components_[slot(*it)];
        if (c.visible && c.box.contains(x, y))
            return *it;
    }
    return Id::None;
}

} // namespace quibbler
