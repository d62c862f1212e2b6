/*
 * Builds a fresh font per call; callers share no state.
 */
#include "base/Look.h"

#include <QStringList>

namespace look {

QFont font(int pixels, bool bold, bool underline)
{
    QFont face;
    face.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // Guides Qt's choice of a substitute when neither family is installed.
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(pixels);
    face.setBold(bold);
    face.setUnderline(underline);
    return face;
}

}  // namespace look
