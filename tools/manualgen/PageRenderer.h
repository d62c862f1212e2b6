#pragma once
// Lays a manual page out on the manual window's client area and paints it.

#include "ManualSource.h"

#include <QImage>
#include <QString>

namespace manualgen {

// The manual window's client size in the default skin.
inline constexpr int kPageWidth = 480;
inline constexpr int kPageHeight = 360;

struct RenderedPage {
    QImage image;
    QString error; // empty when the page fits; says what does not fit otherwise
};

RenderedPage renderPage(const Page& page, int number, int pageCount);

} // namespace manualgen
