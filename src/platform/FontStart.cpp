#include "platform/FontStart.h"

#if defined(QUIBBLER_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace quibbler {

BackgroundWork<void> startFontConfiguration()
{
#if defined(QUIBBLER_HAVE_FONTCONFIG)
    // Made the current configuration once; a second start of it, should Qt's thread
    // get there first, is given up by fontconfig itself.
    return startInBackground([] { FcInit(); });
#else
    return {};
#endif
}

} // namespace quibbler
