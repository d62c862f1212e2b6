/*
 * Builds the function table on the heap and hands it out only when findAll() succeeds; running out
 * of memory gives null too.
 */
#include "sound/SdlAudio.h"

#include <new>

namespace quibbler {

std::unique_ptr<SdlAudio> SdlAudio::load() noexcept
{
    std::unique_ptr<SdlAudio> sdl;
    try {
        sdl = std::make_unique<SdlAudio>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return sdl->findAll() ? std::move(sdl) : nullptr;
}

bool SdlAudio::findAll() noexcept { return library_.open() QUIBBLER_SDL_AUDIO_FUNCTIONS(QUIBBLER_SDL_FIND); }

} // namespace quibbler
