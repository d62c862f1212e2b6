#pragma once
// Loading the picture files a skin names (device pictures, backdrop, logo, manual
// pages), and the placeholder shown where a named file is missing.
//
// Every picture comes back as Format_ARGB32_Premultiplied with the skin's drawing
// rule already applied, so whoever draws it only has to paint it:
// - BMP in a component marked transparent: every pixel of the bottom-left pixel's
//   colour is left out (alpha 0), the rest is opaque;
// - BMP in any other component, and every JPEG: opaque, drawn whole;
// - PNG and ICO: their own transparency.

#include <QImage>
#include <QString>

namespace quibbler {

// Pictures larger than this are refused before they are decoded.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPictureBytes = 64LL << 20;  // at four bytes per pixel

enum class PictureStatus {
    Loaded,   // the file was read
    Missing,  // no such file, or the path names a directory
    Failed,   // the file exists but gave no picture; see problem
};

struct PictureLoad {
    PictureStatus status = PictureStatus::Missing;
    QImage picture;   // the picture, or MissingPicture unless Loaded
    QString problem;  // for the user; only when Failed
};

// The format is chosen by the file name's extension alone (bmp, png, jpg, jpeg, ico,
// in any letter case); the file's content never changes that choice.
PictureLoad loadPicture(const QString& path, bool transparent);

// What loadPicture would say of the picture without decoding it: the file and its
// header are read and checked. Loaded (with a null picture) when it should decode;
// otherwise the status, placeholder and problem loadPicture would give.
PictureLoad checkPicture(const QString& path, bool transparent = false);

// 10 x 10, red with a one-pixel black outline, drawn like a BMP: in a component
// marked transparent the outline is left out and only the 8 x 8 red inside shows.
QImage MissingPicture(bool transparent);

} // namespace quibbler
