/*
 * Cuts the pictures of a skin out of one SVG drawing of the device, in which each component is an
 * element found by its name. FaceCutter draws one element at a time on a transparent canvas as
 * large as the whole device, so pixel positions on the canvas are also positions on the face; it
 * then adds any shadow, hardens the outline where required and copies out the box. renderFace()
 * checks that all elements exist before it cuts the first. Problems with the art are thrown as
 * SkinError, so a Face is returned complete or not at all.
 */
#include "FaceRenderer.h"

#include "SkinError.h"
#include "SkinRules.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace quibbler::skingen {
namespace {

QString nameOf(Id id)
{
    const std::string_view name = info(id).name;
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::string text(const QString& s) { return s.toStdString(); }

std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at (" +
           std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")";
}

// Element bounds on whole pixels: art drawn on the pixel grid keeps its box exactly.
QRect pixelBox(const QRectF& r)
{
    // Rounds the edges, not the width, so neighbours that share an edge still meet. From 10.4 with
    // a width of 5.3 the edges become 10 and 16, a box 6 wide.
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.right()));
    const int bottom = static_cast<int>(std::lround(r.bottom()));
    return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkBounds(const QImage& image)
{
    // Starts with the edges crossed over, so the first inked pixel sets all four. A right edge
    // still at -1 means there was no ink, and the result is a null rectangle. Pixels are read as
    // QRgb, so the image must have 32 bits a pixel.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A faint copy of the segment's ink, a little down and right, beneath it: on the
// device the dark liquid crystal throws that shadow on the reflector.
QImage withLcdShadow(const QImage& ink)
{
    QImage shadow = ink;
    QPainter tint(&shadow);
    // Replaces the colour but scales the tint by the ink's own alpha: solid ink becomes 60,
    // half-covered edges about 30, and empty pixels stay empty.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(shadow.rect(), QColor(30, 44, 34, 60));
    tint.end();

    QImage out(ink.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(QPoint(1, 2), shadow);
    p.drawImage(QPoint(0, 0), ink);
    return out;
}

// Alpha of exactly 0 or 255 everywhere: partly covered edge pixels are either
// dropped or made solid in their own colour.
void hardenOutline(QImage& image)
{
    // Leaves the premultiplied format first. There a half-covered red pixel is stored as 128 red,
    // and making it solid would darken it; here it is 255 red again.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // An alpha of 128 becomes solid, 127 becomes an empty pixel.
            line[x] = qAlpha(c) >= 128 ? (c | 0xff000000u) : 0u;
        }
    }
}

bool inkOutside(const QImage& canvas, const QRect& frame)
{
    const QRect ink = inkBounds(canvas);
    // A canvas without ink counts as inside, so a picture with a frame may be blank.
    return !ink.isNull() && !frame.contains(ink);
}

class FaceCutter {
public:
    explicit FaceCutter(const QString& svgPath) : path_(svgPath), svg_(svgPath)
    {
        if (!svg_.isValid())
            throw SkinError("cannot read the face art " + text(svgPath));
        // One unit of the view box is one pixel of the face, so the view box sets the size of the
        // device.
        size_ = svg_.viewBoxF().size().toSize();
        if (size_.isEmpty())
            throw SkinError(text(svgPath) + " has no view box giving the device area");
    }

    QSize size() const { return size_; }

    void requireEveryComponent() const
    {
        // Collects all the missing names, so one run reports every element that has to be added.
        QStringList missing;
        for (int n = 0; n < kSkinPictureCount; ++n)
            if (!svg_.elementExists(nameOf(idAt(n))))
                missing << nameOf(idAt(n));
        if (!missing.isEmpty())
            throw SkinError(text(path_) + " has no element for the component" +
                            (missing.size() > 1 ? "s " : " ") + text(missing.join(QStringLiteral(", "))));
    }

    SkinPicture cut(Id id) const
    {
        // These have a place on the face but no picture of their own; the image stays null.
        if (isBoxOnly(id))
            return {boxOf(id), QImage()};

        QImage canvas = render(id);
        if (isLcdSegment(id))
            canvas = withLcdShadow(canvas);
        if (needsHardOutline(id))
            hardenOutline(canvas);

        // Measured after the shadow and the hardening, since the first spreads the ink and the
        // second can shrink it. The shadow counts as ink, so a segment with a frame needs room for
        // it, 1 pixel to the right and 2 below.
        QRect box;
        if (const auto frame = frameOf(id)) {
            // The picture takes the whole box of its frame, so all pictures with the same frame
            // have one size and place. Without a frame it is trimmed to its ink.
            box = boxOf(*frame);
            if (inkOutside(canvas, box))
                throw SkinError(text(nameOf(id)) + " draws outside the box of " + text(nameOf(*frame)) +
                                ", " + describe(box));
        } else {
            box = inkBounds(canvas);
            if (box.isNull())
                throw SkinError(text(nameOf(id)) + " draws nothing");
        }
        // copy() fills the part of a box beyond the canvas with transparent pixels, so without
        // this check a misplaced frame would go unnoticed.
        if (!QRect(QPoint(0, 0), size_).contains(box))
            throw SkinError(text(nameOf(id)) + " reaches outside the device area: " + describe(box));
        return {box, canvas.copy(box).convertToFormat(QImage::Format_ARGB32)};
    }

private:
    QRect boxOf(Id id) const
    {
        const QRect box = pixelBox(svg_.boundsOnElement(nameOf(id)));
        // Tested after rounding, so an element narrower than a pixel can fail here: edges at 3.0
        // and 3.4 both become 3.
        if (box.isEmpty())
            throw SkinError("the element " + text(nameOf(id)) + " has no area");
        return box;
    }

    QImage render(Id id) const
    {
        const QRectF bounds = svg_.boundsOnElement(nameOf(id));
        if (bounds.isEmpty())
            throw SkinError("the element " + text(nameOf(id)) + " has no area");
        QImage canvas(size_, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The element's own bounds as the target keep it at its place, one unit a pixel.
        svg_.render(&painter, nameOf(id), bounds);
        return canvas;
    }

    QString path_;
    // Mutable because QSvgRenderer::render() is not const, although drawing an element leaves the
    // cutter as it was.
    mutable QSvgRenderer svg_;
    QSize size_;
};

} // namespace

Face renderFace(const QString& svgPath)
{
    const FaceCutter cutter(svgPath);
    // Comes first because a missing element would otherwise show up in cut() as one without area.
    cutter.requireEveryComponent();
    Face face;
    face.size = cutter.size();
    for (int n = 0; n < kSkinPictureCount; ++n)
        face.pictures[static_cast<std::size_t>(n)] = cutter.cut(idAt(n));
    return face;
}

// Draws a whole SVG at the size of its view box, without looking for elements. The size is rounded
// to whole pixels and the art is scaled to fill it; the result has straight alpha, like the
// pictures of a face.
QImage renderDocument(const QString& svgPath)
{
    QSvgRenderer svg(svgPath);
    if (!svg.isValid())
        throw SkinError("cannot read the art " + text(svgPath));
    const QSize size = svg.viewBoxF().size().toSize();
    if (size.isEmpty())
        throw SkinError(text(svgPath) + " has no view box");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace quibbler::skingen
