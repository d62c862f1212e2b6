#pragma once
// Writes the skin as the program reads it: "Config.ini" and the picture folders.

#include "FaceRenderer.h"

#include <QImage>
#include <QString>

namespace quibbler::skingen {

struct FullscreenArt {
    QImage backdrop;
    QImage logo;
};

// Writes into appDir: Graphics/Skin/*.png, Graphics/Backdrops/*.png and, last,
// Config.ini, so that a skin whose pictures failed to write is never named.
void writeSkin(const QString& appDir, const Face& face, const FullscreenArt& fullscreen);

// Saves one picture as PNG, creating its folder.
void savePicture(const QImage& picture, const QString& path);

} // namespace quibbler::skingen
