#pragma once
// The system's font configuration, read ahead on a thread of the shared pool.
//
// Where Qt finds its fonts through fontconfig, the first text the program draws
// waits for fontconfig to read its configuration (some fifty XML files) and its
// caches: 5 to 8 ms, in the start dialog's first drawing. Started before the
// application object, which takes longer than that to make, the reading is done by
// then. It is the very configuration Qt then uses, so nothing is read twice.

#include "platform/BackgroundWork.h"

namespace quibbler {

// The reading of the configuration; no work where there is nothing to read ahead.
// Wait for it before the application object goes: Qt frees the configuration.
BackgroundWork<void> startFontConfiguration();

} // namespace quibbler
