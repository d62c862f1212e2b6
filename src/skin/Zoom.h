#pragma once
// The zoom of the device face: its steps, and how a face point lands in the zoomed
// window and back. The face is the panel's coordinate system (the window at 100 %).
//
// A window pixel shows the face pixel under its centre: window pixel w shows face
// pixel floor((w + 0.5) * 100 / percent), counted from the two origins. Painting,
// the colour-key mask, hit-testing and the drag handles all use this one rule, so
// what is seen is exactly what is clicked. Whole-number steps repeat each face pixel
// (crisp); the others are filtered smoothly when painted, while the mask and the
// hit-test keep the rule above.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <array>

namespace quibbler {

inline constexpr std::array<int, 7> kZoomSteps{100, 125, 150, 200, 250, 300, 400};

bool isZoomStep(int percent);
// The step after (direction +1) or before (-1) the given one; the ends stay.
int nextZoomStep(int percent, int direction);

class FaceZoom {
public:
    FaceZoom() = default;  // 100 %, origins at (0, 0): the face as it is
    FaceZoom(int percent, QPoint faceOrigin, QPoint windowOrigin);

    int percent() const { return percent_; }
    // Nothing moves: every point is where it is on the face.
    bool identity() const { return percent_ == 100 && faceOrigin_ == windowOrigin_; }
    bool crisp() const { return percent_ % 100 == 0; }

    // The window pixel where face pixel `f` (counted from the origin) begins, and the
    // face pixel a window pixel (counted from its origin) shows.
    int windowStart(int f) const;
    int faceOf(int w) const;

    QPoint toFace(QPoint window) const;
    // The window pixels that show the face rectangle.
    QRect toWindow(const QRect& face) const;
    // The window size of a face of that size, with both origins at (0, 0).
    QSize size(QSize face) const;
    // For a painter drawing face coordinates into the window.
    QTransform transform() const;

private:
    int percent_ = 100;
    QPoint faceOrigin_;
    QPoint windowOrigin_;
};

// The zoomed face in `area` of `window` (window coordinates; `window` is the zoomed
// window's size), from the whole face picture. Crisp steps repeat pixels; the others
// filter smoothly, first giving key-coloured pixels next to the device the colour of
// their neighbour, so no key colour bleeds into the device's outline.
void zoomInto(QImage& window, const QImage& face, const FaceZoom& zoom, const QRect& area, const QColor* key);

// The zoomed face with every pixel shown as the rule above says: what the colour-key
// mask is made from.
QImage zoomCrisp(const QImage& face, const FaceZoom& zoom, QSize windowSize);

} // namespace quibbler
