/*
 * Builds a sans-serif font from a pixel size and two style flags.
 */
#include "base/HouseLook.h"

#include <QStringList>

namespace house {

QFont font(int pixels, bool bold, bool underline)
{
    QFont face;
    face.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    face.setStyleHint(QFont::SansSerif);
    // Pixels, unlike points, do not vary with screen DPI.
    face.setPixelSize(pixels);
    face.setBold(bold);
    face.setUnderline(underline);
    return face;
}

}  // namespace house
