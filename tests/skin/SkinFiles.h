#pragma once
// A throw-away folder in which a test writes a skin: "Config.ini", pictures and
// anything else a skin folder might hold.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace quibbler::test {

class SkinFiles {
public:
    SkinFiles();

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }
    QString config() const { return path(QStringLiteral("Config.ini")); }

    // Writes the bytes, making the folders on the way.
    void write(const QString& name, const QByteArray& bytes) const;
    void writeConfig(const QByteArray& text) const { write(QStringLiteral("Config.ini"), text); }
    // Saves the picture in the given format ("BMP", "PNG", "JPEG", "ICO").
    void writePicture(const QString& name, const QImage& picture, const char* format) const;
    void makeFolder(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// A BMP header (no pixel data) declaring a picture of the given size.
QByteArray bmpHeader(int width, int height);

// A picture filled with one colour.
QImage solid(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32);

// The 10 x 10 placeholder as each kind of component draws it.
void expectMissingPicture(const QImage& picture, bool transparent);

} // namespace quibbler::test
