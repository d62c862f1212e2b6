#pragma once
// SDL2 opened at run time, by whichever part needs it first: the program does not link
// it, so a run that uses neither sound nor game controllers never loads it or the
// libraries it brings. Each user keeps its own table of the functions it calls, named
// by an X-macro list (sound/SdlAudio.h): QUIBBLER_SDL_POINTER declares one pointer per
// name, QUIBBLER_SDL_FIND sets it from a member `library_`. Opened twice, the library
// is loaded once: both tables reach the same SDL.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <mutex>

namespace quibbler {

// SDL counts the starts of its subsystems without a lock of its own, and the sound
// starts and stops its audio on the sound thread while the game controllers start
// theirs on the user-interface thread: every SDL_InitSubSystem and SDL_QuitSubSystem
// (with the hints set just before it) runs under this one lock.
std::mutex& sdlSubsystemLock();

class SdlLibrary {
public:
    SdlLibrary() = default;  // not open: open() opens it
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False when the library cannot be found.
    bool open() noexcept;

    // Points `function` at SDL's function of that name; false when there is none.
    template <class Function>
    bool find(Function*& function, const char* name) const noexcept
    {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name) const noexcept;

    void* handle_ = nullptr;
};

#define QUIBBLER_SDL_POINTER(name) decltype(&::name) name = nullptr;
#define QUIBBLER_SDL_FIND(name) &&library_.find(name, #name)

} // namespace quibbler
