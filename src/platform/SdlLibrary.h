#pragma once
// SDL2 opened at run time, by whichever part needs it first: the program does not link
// it, so a run that uses neither sound nor game controllers never loads it or the
// libraries it brings. Each user keeps its own table of the functions it calls, named
// by an X-macro list (sound/SdlAudio.h): QUIBBLER_SDL_POINTER declares one pointer per
// name, QUIBBLER_SDL_FIND sets it from a member `library_`. Opened twice, the library
// is loaded once: both tables reach the same SDL, which stays loaded for the run.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/RuntimeLibrary.h"

#include <mutex>
#include <string>

namespace quibbler {

// SDL counts the starts of its subsystems without a lock of its own, and the sound
// starts and stops its audio on the sound thread while the game controllers start
// theirs on the user-interface thread: every SDL_InitSubSystem and SDL_QuitSubSystem
// (with the hints set just before it) runs under this one lock.
std::mutex& sdlSubsystemLock();

// One user's hold on SDL. Once the last part of the program lets go of its subsystems,
// SDL's hints go with SDL_Quit: they would otherwise stay set for the next user.
class SdlLibrary {
public:
    static constexpr const char* kFileName =
#if defined(_WIN32)
        "SDL2.dll";
#else
        "libSDL2-2.0.so.0";
#endif

    SdlLibrary() = default;  // not open: open() opens it
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False when the library cannot be found; error() says why.
    bool open() noexcept { return library_.load(); }
    const std::string& error() const noexcept { return library_.error(); }

    // Points `function` at SDL's function of that name; false when there is none.
    template <class Function>
    bool find(Function*& function, const char* name) noexcept
    {
        return library_.find(function, name);
    }

private:
    RuntimeLibrary library_{kFileName};
};

#define QUIBBLER_SDL_POINTER(name) QUIBBLER_LIBRARY_POINTER(name)
#define QUIBBLER_SDL_FIND(name) &&library_.find(name, #name)

} // namespace quibbler
