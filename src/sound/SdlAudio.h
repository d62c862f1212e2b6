#pragma once
// The part of SDL2 the effects use, reached only when a sound driver is chosen: the
// library is opened then, so a run without sound never loads it or the audio
// back-ends it brings.

#include "platform/SdlLibrary.h"

#include <memory>

namespace quibbler {

#define QUIBBLER_SDL_AUDIO_FUNCTIONS(X) \
    X(SDL_SetHint)                      \
    X(SDL_SetHintWithPriority)          \
    X(SDL_ResetHint)                    \
    X(SDL_InitSubSystem)                \
    X(SDL_QuitSubSystem)                \
    X(SDL_OpenAudioDevice)              \
    X(SDL_CloseAudioDevice)             \
    X(SDL_PauseAudioDevice)             \
    X(SDL_LockAudioDevice)              \
    X(SDL_UnlockAudioDevice)            \
    X(SDL_GetCurrentAudioDriver)        \
    X(SDL_MixAudioFormat)               \
    X(SDL_RWFromConstMem)               \
    X(SDL_LoadWAV_RW)                   \
    X(SDL_FreeWAV)                      \
    X(SDL_BuildAudioCVT)                \
    X(SDL_ConvertAudio)                 \
    X(SDL_TLSCleanup)

// One pointer per function, named as in SDL; all set, or the library did not load.
class SdlAudio {
public:
    // Null when the library or one of its functions cannot be found.
    static std::unique_ptr<SdlAudio> load() noexcept;
    SdlAudio() = default;  // no library: use load()
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    QUIBBLER_SDL_AUDIO_FUNCTIONS(QUIBBLER_SDL_POINTER)

private:
    bool findAll() noexcept;

    SdlLibrary library_;
};

} // namespace quibbler
