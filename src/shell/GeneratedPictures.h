#pragma once
// Pictures the build draws from the default skin's art and embeds in the program.

#include <QImage>

namespace quibbler::generated {

QImage devicePicture();  // the whole device, 160 pixels high, for the start dialog
QImage icon();           // 256 x 256, for the windows and the desktop entry

} // namespace quibbler::generated
