/*
 * Loads the program's own pictures from the Qt resources under :/art/, choosing a button's file by
 * its kind and state. Nothing is kept between calls, so each call reads its picture again.
 */
#include "windows/BuiltInArt.h"

#include <QString>

namespace quibbler::art {

namespace {

QImage resource(const char* name)
{
    return QImage(QStringLiteral(":/art/") + QLatin1String(name));
}

QImage painted(const char* name)
{
    // A failed load gives a null image, which stays null through the conversion, so the caller
    // gets no other sign of it.
    return resource(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage gameMenuPicture() { return painted("game_menu.png"); }

QImage manualButton(ManualGlyph glyph, bool pressed)
{
    switch (glyph) {
    case ManualGlyph::Left: return painted(pressed ? "manual_left_pressed.png" : "manual_left.png");
    case ManualGlyph::Right: return painted(pressed ? "manual_right_pressed.png" : "manual_right.png");
    case ManualGlyph::Close: break;
    }
    return painted(pressed ? "manual_close_pressed.png" : "manual_close.png");
}

QImage playButton(bool enabled) { return painted(enabled ? "play.png" : "play_disabled.png"); }
QImage tipJarButton() { return painted("tip_jar.png"); }
QImage portrait() { return painted("portrait.png"); }

QImage devicePicture() { return resource("device-160.png"); }
QImage icon() { return resource("quibbler-sim.png"); }

} // namespace quibbler::art
