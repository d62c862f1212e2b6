/*
 * Tracks whether drawing changes which pixels of a frame have the key colour, so that a new
 * outline is needed only when they moved. measure() counts them per row; after that, each drawing
 * in a rectangle is bracketed by keepBefore() and movedSince() with the same rectangle, which must
 * lie inside the frame.
 */
#include "shell/WindowShape.h"

#include <algorithm>

namespace quibbler {

int WindowShape::keyPixels(const QImage& frame, int y, int left, int width) const
{
    const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + left;
    return static_cast<int>(std::count(line, line + width, key_));
}

void WindowShape::measure(const QImage& frame, std::optional<QRgb> key)
{
    key_ = key.value_or(0);
    rowCounts_.assign(static_cast<std::size_t>(key ? frame.height() : 0), 0);
    for (int y = 0; y < static_cast<int>(rowCounts_.size()); ++y)
        rowCounts_[static_cast<std::size_t>(y)] = keyPixels(frame, y, 0, frame.width());
}

void WindowShape::keepBefore(const QImage& frame, const QRect& r)
{
    if (!followed())
        return;
    const auto span = static_cast<std::size_t>(r.width());
    rowsBefore_.resize(span * static_cast<std::size_t>(r.height()));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // A row without key pixels needs no copy; movedSince() skips the comparison by the same
        // count.
        if (rowCounts_[static_cast<std::size_t>(y)] == 0)
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + r.left();
        std::copy(line, line + span, rowsBefore_.begin() + static_cast<std::ptrdiff_t>(span) * (y - r.top()));
    }
}

bool WindowShape::movedSince(const QImage& frame, const QRect& r)
{
    if (!followed())
        return false;
    const auto span = static_cast<std::size_t>(r.width());
    bool changed = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int& count = rowCounts_[static_cast<std::size_t>(y)];
        const auto* after = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + r.left();
        if (count == 0) {
            // The whole row had none, so those found in the rectangle are the row's new total.
            count = keyPixels(frame, y, r.left(), r.width());
            changed |= count > 0;
            continue;
        }
        // One pass over the row: where the key colour came or went, and how many.
        const QRgb* before = rowsBefore_.data() + span * static_cast<std::size_t>(y - r.top());
        int gained = 0;
        int moved = 0;
        for (std::size_t x = 0; x < span; ++x) {
            // Gains alone would miss a shift: from key, key, other to other, key, key, gained is
            // -1 + 0 + 1 = 0, yet moved is 1.
            const int now = after[x] == key_;
            const int was = before[x] == key_;
            gained += now - was;
            moved |= now ^ was;
        }
        changed |= moved != 0;
        count += gained;
    }
    return changed;
}

QBitmap WindowShape::outline(const QImage& shown) const
{
    return QBitmap::fromImage(shown.createMaskFromColor(key_, Qt::MaskInColor));
}

} // namespace quibbler
