/*
 * Holds the mutex SDL's users share, and quits SDL when a departing user finds no subsystem
 * running.
 */
#include "platform/SdlLibrary.h"

namespace quibbler {

std::mutex& sdlSubsystemLock()
{
    static std::mutex lock;
    return lock;
}

SdlLibrary::~SdlLibrary()
{
    if (!library_.loaded())
        return;
    decltype(&::SDL_WasInit) wasInit = nullptr;
    decltype(&::SDL_Quit) quit = nullptr;
    // Covers check and quit together, so no subsystem starts between them under this lock.
    const std::lock_guard lock{sdlSubsystemLock()};
    if (find(wasInit, "SDL_WasInit") && find(quit, "SDL_Quit") && wasInit(SDL_INIT_EVERYTHING) == 0)
        quit();
}

} // namespace quibbler
