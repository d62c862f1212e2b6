#pragma once
// LoadGameSkin: reads "Config.ini" and applies it to the device face and to the look
// of the main window, for the windowed or the fullscreen presentation.
//
// Nothing here touches a window: the caller applies WindowLook to the main window,
// shows the problems to the user, and ends the program when the file is missing.

#include "panel/Components.h"
#include "panel/Panel.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace quibbler {

struct WindowLook {              // what a load leaves for the main window itself
    int clientWidth = 317;
    int clientHeight = 656;
    QColor colour = Qt::white;   // window colour
    bool colourKey = true;       // colour-key transparency on
    QColor keyColour = Qt::white;
    QPoint gameOffset;           // GameOffset
    int unlitSegments = 0;       // opacity in percent of the LCD's unlit segments; 0: none
    QSize gameSize{317, 656};    // "GameWidth" x "GameHeight": the device area
    bool centredX = true;        // fullscreen: the device area is centred sideways
};

struct SkinSource {
    QString configPath;          // directory of the executable + "Config.ini"
    QSize screen;                // the screen's size in pixels
};

struct SkinLoadOutcome {
    bool configMissing = false;  // the caller shows kConfigMissingMessage and ends the program
    QStringList problems;        // messages for the user, in the order found
};

inline const QString kConfigMissingMessage =
    QStringLiteral("Configuration file (Config.ini) not found. Please reinstall the game.");

// The pictures a skin configures: section "Image<n>" configures entry n - 1.
using SkinImageTable = std::array<Id, kSkinPictureCount>;
const SkinImageTable& SkinImageOrder();

class IniFile;
class LatePictures;

// With `late`, the pictures (all but the logo, whose size places it) are left there to
// decode after the load returns; their files and headers are checked during the load,
// whose problems name them as always; a file broken past its header is reported when
// the pictures are taken.
SkinLoadOutcome LoadGameSkin(Panel& panel, WindowLook& window, bool isFullscreen, const SkinSource& source,
                             LatePictures* late = nullptr);
// The same from a "Config.ini" already read; relative folders in it are taken from the
// working directory as always.
SkinLoadOutcome LoadGameSkin(Panel& panel, WindowLook& window, bool isFullscreen, const IniFile& ini, QSize screen,
                             LatePictures* late = nullptr);

} // namespace quibbler
