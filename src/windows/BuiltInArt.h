#pragma once
// Pictures that belong to the program's own windows rather than to a skin, so that
// every installation has them whatever its "Config.ini" names. The build paints
// them (tools/artgen) or draws them from the default skin's art (the device and the
// icon) and ships them as Qt resources; each is read when it is first needed. The
// painted ones are Format_ARGB32_Premultiplied.

#include <QImage>

namespace quibbler::art {

// The fullscreen game menu's button and panel, 256 x 512: a black 32-pixel
// header with a three-line menu symbol and the words "Game menu", over a
// black area at 80 % opacity behind the menu rows. Its box shows only the
// symbol while the menu is closed.
QImage gameMenuPicture();

enum class ManualGlyph { Left, Right, Close };

// A 16 x 14 button of the manual viewer: blue face, two-pixel bevel, white
// pixel-art glyph. The pressed look has the bevel reversed and the glyph one
// pixel further right and down.
QImage manualButton(ManualGlyph glyph, bool pressed);

// The start dialog's 107 x 30 Play button; grey while no sound driver is chosen.
QImage playButton(bool enabled);

// The start dialog's 107 x 30 donation button, in the style of the Play button.
QImage tipJarButton();

// The about window's 116 x 160 picture: the project's emblem on the window's
// dark blue.
QImage portrait();

// Drawn from the default skin's art: the whole device, 160 pixels high, for the
// start dialog, and the 256 x 256 icon of the windows and the desktop entry.
QImage devicePicture();
QImage icon();

} // namespace quibbler::art
