#pragma once
// The painters of the pictures that belong to the program's own windows rather
// than to a skin. They run at build time only: quibbler_artgen writes their
// pictures into the program's resources (the program reads them with
// windows/BuiltInArt.h). All are Format_ARGB32_Premultiplied.

#include "windows/BuiltInArt.h"

#include <QImage>

namespace quibbler::artgen {

// The fullscreen game menu's button and panel, 256 x 512: a black 32-pixel
// header with a three-line menu symbol and the words "Game menu", over a
// black area at 80 % opacity behind the menu rows. Its box shows only the
// symbol while the menu is closed.
QImage gameMenuPicture();

// A 16 x 14 button of the manual viewer: blue face, two-pixel bevel, white
// pixel-art glyph. The pressed look has the bevel reversed and the glyph one
// pixel further right and down.
QImage manualButton(art::ManualGlyph glyph, bool pressed);

// The start dialog's 107 x 30 Play button; grey while no sound driver is chosen.
QImage playButton(bool enabled);

// The start dialog's 107 x 30 donation button, in the style of the Play button.
QImage tipJarButton();

// The about window's 116 x 160 picture: the project's emblem on the window's
// dark blue.
QImage portrait();

} // namespace quibbler::artgen
