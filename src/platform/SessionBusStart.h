#pragma once
// The desktop's session bus, connected ahead on a thread of the shared pool.
//
// On Linux desktops Qt's accessibility bridge connects to the session bus the first
// time a window asks whether a screen reader listens, which the first window shown
// does: the connection (the bus's hello, its list of names; where no bus runs, the
// attempt to start one) then holds that window back by 1 to 4 ms. Made while the
// windows are created, the connection is open by the time the bridge asks for it,
// and the bridge uses that very connection, so nothing is made twice.

#include "platform/BackgroundWork.h"

namespace quibbler {

// Connects to the session bus, once the application object exists; no work where Qt's
// platform does not talk to one. Wait for it before the application object goes.
BackgroundWork<void> startSessionBus();

} // namespace quibbler
