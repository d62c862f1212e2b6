#pragma once
// How the default skin's pictures are cut from the face art. The art holds one
// element per skin component, named like the component; these rules say which
// components get only a box, which are cut to another element's box, and which
// get the LCD's look or the hard outline the windowed presentation needs.

#include "panel/Components.h"

#include <QString>

#include <optional>
#include <span>

namespace quibbler::skingen {

// Components that have a box in "Config.ini" but no picture file: the button
// click areas, drawn above their pressed look, and the digit cells, which show
// copies of the number pictures.
std::span<const Id> boxOnlyComponents();
bool isBoxOnly(Id id);

// The twenty number pictures, big and small: never shown, only copied into cells.
bool isNumberPicture(Id id);

// The element whose box a component's picture is cut to, when that is not the
// component's own ink: a pressed button fills its click area exactly, and every
// number picture has the size of the digit cells it is copied into.
std::optional<Id> frameOf(Id id);

// Pictures whose outline meets the window's key colour: their alpha must be 0 or
// 255 there, or a fringe of the key colour shows around them.
bool needsHardOutline(Id id);

// The LCD segments (indicators, digits, miss marks, hero, items, top figure):
// dark ink that throws a faint shadow on the reflector behind the glass.
bool isLcdSegment(Id id);

// The picture file a component's "Filename" names.
QString pictureFileName(Id id);

// The segments lit in the application icon: a moment of Game A.
std::span<const Id> iconMomentSegments();

} // namespace quibbler::skingen
