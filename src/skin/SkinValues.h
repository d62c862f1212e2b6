#pragma once
// How the values of "Config.ini" are understood: colours, directories, picture file
// names, the game offset, and the limits that keep boxes and window sizes sane.

#include "panel/Panel.h"
#include "skin/IniFile.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <optional>

namespace quibbler {

// "$00BBGGRR" in the integer syntax: the lowest byte is red, then green, then blue.
// The top byte means nothing and is ignored. Text that is not an integer: none.
std::optional<QColor> colourFromText(QStringView text);

struct ColourRead {
    QColor colour;
    QString problem;  // empty unless the text was not a number
};
// A colour key; text that is not a number is reported and the default colour is used.
ColourRead readColour(const IniFile& ini, QStringView section, QStringView key, const QString& defaultText);

// A directory as written, with "\" taken as a separator too, ending in exactly the
// separator it was given or one appended; an empty value is the root directory "/".
QString directoryFromText(const QString& text);

// The picture file named by a "Filename", "BackdropFile" or "LogoFile" value, joined
// to its directory; "nil" (exactly so) and the empty text name none.
std::optional<QString> picturePath(const QString& directory, const QString& fileName);

// "GameOffsetX": an integer other than 0 is the offset; anything else centres the
// device area, (screen width - client width) / 2 truncated toward zero.
int gameOffsetX(const QString& text, int screenWidth, int clientWidth);
// "GameOffsetY": an integer other than 0 is the offset; anything else is 0.
int gameOffsetY(const QString& text);

// A window side read from the file: negative sizes are 0, and no side is larger
// than a window the windowing system can still hold.
inline constexpr int kMaxClientSide = 8192;
int clientSide(int value);

struct SideRead {
    int side = 0;
    QString problem;  // empty unless the value was outside 1..kMaxClientSide
};
// "GameWidth" or "GameHeight": the device's window side, 1 to kMaxClientSide pixels.
// A value outside is taken to the nearer end and reported, since a window 0 pixels
// wide cannot be seen at all.
SideRead readWindowSide(const IniFile& ini, QStringView section, QStringView key, int defaultValue);

// The game offset of the fullscreen device area, kept within +-kMaxGameOffset: no
// screen is wider or taller, so every place from which a device of any size still
// shows is in the range, and no sum of an offset and a side overflows.
inline constexpr int kMaxGameOffset = kMaxClientSide;
QPoint gameOffsetWithinLimits(QPoint offset);

// The closed game-menu button, in the window's top-left corner.
inline constexpr Box kGameMenuClosed{0, 0, 36, 32};

// The box of a skin picture, shifted by the game offset. Coordinates are kept within
// +-kMaxBoxCoordinate and sizes within 0..kMaxBoxCoordinate, so no sum of them
// overflows further on; no screen comes near these limits.
inline constexpr int kMaxBoxCoordinate = 1 << 24;
Box skinBox(int left, int top, int width, int height, QPoint offset);

} // namespace quibbler
