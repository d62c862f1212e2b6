#include "Previews.h"

#include "SkinRules.h"

#include <QPainter>

#include <map>
#include <set>

namespace quibbler::skingen {
namespace {

// What a composed face shows: the components lit, and the number picture that
// each digit cell holds a copy of.
struct Scene {
    std::set<Id> shown;
    std::map<Id, Id> cells;
};

Scene switchedOff()
{
    Scene scene;
    for (int n = 0; n < kSkinPictureCount; ++n)
        if (info(idAt(n)).shownAtStart)
            scene.shown.insert(idAt(n));
    return scene;
}

// The window draws its pictures in drawing position order, each at natural size
// from its box's corner and cut at the box; only the set button is stretched.
QImage compose(const Face& face, const Scene& scene)
{
    QImage out(face.size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (const Id id : drawingOrder()) {
        if (index(id) >= kSkinPictureCount)
            continue;
        const QRect box = face[id].box;
        QImage picture = face[id].picture;
        if (const auto cell = scene.cells.find(id); cell != scene.cells.end())
            picture = face[cell->second].picture;
        else if (!scene.shown.contains(id))
            continue;
        if (picture.isNull())
            continue;
        p.save();
        p.setClipRect(box);
        if (id == Id::btn_set_top)
            p.drawImage(box, picture);
        else
            p.drawImage(box.topLeft(), picture);
        p.restore();
    }
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

QImage scaledToHeight(const QImage& image, int height)
{
    return image.scaledToHeight(height, Qt::SmoothTransformation);
}

} // namespace

QImage devicePicture(const Face& face, int height)
{
    return scaledToHeight(compose(face, switchedOff()), height);
}

QImage applicationIcon(const Face& face, int side)
{
    Scene scene = switchedOff();
    for (const Id id : iconMomentSegments())
        scene.shown.insert(id);
    scene.cells = {{Id::im_panel_digit_pos_2, Id::im_panel_number_1},
                   {Id::im_panel_digit_pos_3, Id::im_panel_number_2},
                   {Id::im_panel_digit_pos_4, Id::im_panel_number_0}};
    const QImage device = scaledToHeight(compose(face, scene), side);

    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.drawImage((side - device.width()) / 2, 0, device);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage allSegmentsPreview(const Face& face)
{
    Scene scene = switchedOff();
    for (int n = 0; n < kSkinPictureCount; ++n) {
        const Id id = idAt(n);
        if (isLcdSegment(id) && !isNumberPicture(id))
            scene.shown.insert(id);
    }
    scene.cells = {{Id::im_panel_digit_pos_1, Id::im_panel_number_8},
                   {Id::im_panel_digit_pos_2, Id::im_panel_number_8},
                   {Id::im_panel_digit_pos_3, Id::im_panel_number_8},
                   {Id::im_panel_digit_pos_4, Id::im_panel_number_8},
                   {Id::im_panel_digit_pos_5, Id::im_panel_number_small_8}};
    return compose(face, scene);
}

} // namespace quibbler::skingen
