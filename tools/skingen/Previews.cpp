#include "Previews.h"

#include "SkinError.h"
#include "SkinRules.h"

#include <QDomDocument>
#include <QFile>
#include <QPainter>

#include <algorithm>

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

namespace {

// The icon's moment of a game: a few items on their way and the score 120.
Scene iconScene()
{
    Scene scene = switchedOff();
    for (const Id id : iconMomentSegments())
        scene.shown.insert(id);
    scene.cells = {{Id::im_panel_digit_pos_2, Id::im_panel_number_1},
                   {Id::im_panel_digit_pos_3, Id::im_panel_number_2},
                   {Id::im_panel_digit_pos_4, Id::im_panel_number_0}};
    return scene;
}

QString number(double value) { return QString::number(value, 'g', 10); }

// The elements of the art that are skin components, in document order.
void collectComponents(const QDomElement& parent, std::vector<QDomElement>& out)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const std::optional<Id> id = componentByName(e.attribute(QStringLiteral("id")).toStdString());
        if (id && index(*id) < kSkinPictureCount)
            out.push_back(e);
        collectComponents(e, out);
    }
}

} // namespace

QImage applicationIcon(const Face& face, int side)
{
    const QImage device = scaledToHeight(compose(face, iconScene()), side);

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

QByteArray applicationIconSvg(const QString& faceSvgPath, const Face& face)
{
    QFile file(faceSvgPath);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        throw SkinError("cannot read " + faceSvgPath.toStdString());

    // The same square as the PNG icon: the device's height, the device centred in it.
    QDomElement root = document.documentElement();
    const double side = face.size.height();
    root.setAttribute(QStringLiteral("width"), QStringLiteral("256"));
    root.setAttribute(QStringLiteral("height"), QStringLiteral("256"));
    root.setAttribute(QStringLiteral("viewBox"), QStringLiteral("%1 0 %2 %2")
                                                     .arg(number(-(side - face.size.width()) / 2), number(side)));

    // Every component element that the moment does not show is hidden; each digit
    // cell gets a moved copy of its number's element.
    const Scene scene = iconScene();
    std::vector<QDomElement> components;
    collectComponents(root, components);
    for (QDomElement& element : components) {
        const Id id = *componentByName(element.attribute(QStringLiteral("id")).toStdString());
        if (const auto cell = scene.cells.find(id); cell != scene.cells.end()) {
            const QDomElement source = *std::ranges::find_if(components, [&](const QDomElement& e) {
                return componentByName(e.attribute(QStringLiteral("id")).toStdString()) == cell->second;
            });
            QDomElement copy = source.cloneNode(true).toElement();
            copy.removeAttribute(QStringLiteral("id"));
            const QPoint shift = face[id].box.topLeft() - face[cell->second].box.topLeft();
            copy.setAttribute(QStringLiteral("transform"),
                              QStringLiteral("translate(%1 %2)").arg(shift.x()).arg(shift.y()));
            element.parentNode().insertAfter(copy, element);
        } else if (!scene.shown.contains(id)) {
            element.setAttribute(QStringLiteral("display"), QStringLiteral("none"));
        }
    }
    return document.toByteArray(1);
}

} // namespace quibbler::skingen
