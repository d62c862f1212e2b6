#pragma once
// The window shape of a colour-keyed skin: every pixel of exactly the key colour is
// see-through and lets the mouse through, which a shape mask does both of. The shape
// keeps how many key-coloured pixels each row of the frame holds, so that a change
// of the frame compares the key colour only in the rows that held it or do now.

#include <QBitmap>
#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

namespace quibbler {

class WindowShape {
public:
    // Counts the key-coloured pixels of each row of a frame painted afresh; with no
    // key colour there is nothing to follow.
    void measure(const QImage& frame, std::optional<QRgb> key);
    bool followed() const { return !rowCounts_.empty(); }

    // Around a repaint of `area` (frame coordinates): keeps the rows of it that held
    // key-coloured pixels, then tells whether the key-coloured pixels in it moved.
    void keepBefore(const QImage& frame, const QRect& area);
    bool movedSince(const QImage& frame, const QRect& area);

    // The shape of `shown`: every pixel but those of the key colour.
    QBitmap outline(const QImage& shown) const;

private:
    int keyPixels(const QImage& frame, int y, int left, int width) const;

    QRgb key_ = 0;
    std::vector<int> rowCounts_;
    std::vector<QRgb> rowsBefore_;
};

} // namespace quibbler
