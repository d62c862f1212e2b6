/*
 * Maps pixels between the face and its zoomed window, and draws the zoomed picture. faceOf and
 * windowStart are integer counterparts, and toFace, toWindow and size are built on them, so their
 * rounding must change together. zoomInto copies pixels for whole-hundred zooms and otherwise lets
 * QPainter filter a cut-out of the face. zoomCrisp uses the copying path for every percent.
 */
#include "skin/Zoom.h"

#include "settings/SettingsSchema.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace quibbler {

// The stored zoom is read within the bounds of the steps, and a first run has the smallest, the device's own size.
static_assert(setting::Zoom.lowest == kZoomSteps.front() && setting::Zoom.highest == kZoomSteps.back() &&
              setting::Zoom.byDefault == kZoomSteps.front());

namespace {

// Division rounding toward minus infinity, for coordinates left of an origin too.
int floorDiv(long long a, long long b)
{
    // C++ division truncates toward zero, which is one too high for a negative quotient with a
    // remainder: -50 / 100 gives 0, and the correction makes it -1.
    const long long q = a / b;
    return static_cast<int>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

// Key-coloured pixels beside a pixel of another colour take that colour, so that
// smooth filtering blends the device's edge only with the device.
void bleedKey(QImage& picture, QRgb key)
{
    // Neighbours are read from an untouched copy. Reading the picture being changed would let a
    // colour run on from pixel to pixel instead of spreading by one.
    const QImage original = picture.copy();
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(original.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The mask drops alpha, so only red, green and blue decide what counts as key colour.
            if ((row[x] & 0xFFFFFF) != (key & 0xFFFFFF))
                continue;
            // The first neighbour that is not key-coloured wins, in the order left, right, above,
            // below; diagonal ones do not count.
            for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                const int nx = x + d.x();
                const int ny = y + d.y();
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const QRgb n = reinterpret_cast<const QRgb*>(original.constScanLine(ny))[nx];
                if ((n & 0xFFFFFF) != (key & 0xFFFFFF)) {
                    out[x] = n;
                    break;
                }
            }
        }
    }
}

// Writes without bounds checks: area must lie inside window, window must have 32-bit pixels, and
// face must not be null, since the clamps need at least one pixel.
void zoomCrispInto(QImage& window, const QImage& face, const FaceZoom& zoom, const QRect& area)
{
    const QImage source = face.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each row uses the same source columns, so they are worked out once. The clamp repeats the
    // edge pixel where the window reaches past the face.
    std::vector<int> columns(static_cast<std::size_t>(area.width()));
    for (int x = 0; x < area.width(); ++x)
        columns[static_cast<std::size_t>(x)] = std::clamp(zoom.faceOf(area.left() + x), 0, source.width() - 1);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int fy = std::clamp(zoom.faceOf(y), 0, source.height() - 1);
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(fy));
        auto* out = reinterpret_cast<QRgb*>(window.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x)
            out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
}

} // namespace

bool isZoomStep(int percent) { return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end(); }

// percent need not be a step itself: from 180, up gives 200 and down gives 150. A direction of 0
// counts as down.
int nextZoomStep(int percent, int direction)
{
    if (direction > 0) {
        for (int step : kZoomSteps)
            if (step > percent)
                return step;
        return kZoomSteps.back();
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent)
            return *it;
    return kZoomSteps.front();
}

// At least 1 percent, because faceOf divides by it.
FaceZoom::FaceZoom(int percent, QPoint faceOrigin, QPoint windowOrigin)
    : percent_(std::max(1, percent)), faceOrigin_(faceOrigin), windowOrigin_(windowOrigin)
{
}

// Solved for w this is (f * percent - 50) / 100 rounded up, and negating around floorDiv does the
// rounding up. At 150 %, face pixel 1 begins at window pixel 1 and face pixel 2 at 3, so pixel 1
// covers two window pixels.
int FaceZoom::windowStart(int f) const
{
    // The first w with (w + 0.5) * 100 / percent >= f.
    return -floorDiv(-(static_cast<long long>(f) * percent_ - 50), 100);
}

// (w + 0.5) * 100 is written as (2w + 1) * 50 to stay in whole numbers; 2LL makes the product
// 64-bit.
int FaceZoom::faceOf(int w) const { return floorDiv((2LL * w + 1) * 50, percent_); }

QPoint FaceZoom::toFace(QPoint window) const
{
    const QPoint w = window - windowOrigin_;
    return QPoint(faceOf(w.x()), faceOf(w.y())) + faceOrigin_;
}

QRect FaceZoom::toWindow(const QRect& face) const
{
    if (face.isEmpty())
        return {};
    const QPoint from = face.topLeft() - faceOrigin_;
    // One past the last face pixel. Each window edge ends just before the next face pixel begins,
    // so adjoining face rectangles map without gap or overlap.
    const QPoint to = from + QPoint(face.width(), face.height());
    return QRect(QPoint(windowStart(from.x()), windowStart(from.y())), QPoint(windowStart(to.x()) - 1, windowStart(to.y()) - 1))
        .translated(windowOrigin_);
}

// The size is where the first pixel past the face would begin: 317 at 125 % gives 396.
QSize FaceZoom::size(QSize face) const { return {windowStart(face.width()), windowStart(face.height())}; }

QTransform FaceZoom::transform() const
{
    const double s = percent_ / 100.0;
    // QTransform products apply from left to right: the face origin moves to zero, then the scale,
    // then the shift to the window origin.
    return QTransform::fromTranslate(-faceOrigin_.x(), -faceOrigin_.y()) * QTransform::fromScale(s, s) *
           QTransform::fromTranslate(windowOrigin_.x(), windowOrigin_.y());
}

void zoomInto(QImage& window, const QImage& face, const FaceZoom& zoom, const QRect& area, const QColor* key)
{
    const QRect target = area & window.rect();
    if (target.isEmpty() || face.isNull())
        return;
    if (zoom.crisp()) {
        zoomCrispInto(window, face, zoom, target);
        return;
    }
    // The face pixels the filter reads for the target, and one more all round.
    const QPoint a = zoom.toFace(target.topLeft());
    const QPoint b = zoom.toFace(target.bottomRight());
    const QRect source = QRect(a, b).adjusted(-2, -2, 2, 2) & face.rect();
    // The cut-out is a separate image, so bleedKey leaves the caller's face unchanged, and the
    // conversion gives it the 32-bit pixels bleedKey reads.
    QImage part = face.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (key)
        bleedKey(part, key->rgb());
    QPainter painter(&window);
    // Source mode replaces what the window held, alpha included, instead of blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Set before the transform, because target is in window pixels; afterwards it would be scaled
    // too.
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(zoom.transform());
    // Drawn at its place in face coordinates; the transform carries it into the window.
    painter.drawImage(source.topLeft(), part);
}

QImage zoomCrisp(const QImage& face, const FaceZoom& zoom, QSize windowSize)
{
    QImage window(windowSize, QImage::Format_ARGB32_Premultiplied);
    // A window size with an empty side makes a null image, which is returned as it is.
    if (!window.isNull() && !face.isNull())
        zoomCrispInto(window, face, zoom, window.rect());
    return window;
}

} // namespace quibbler
