#include "sound/SdlAudio.h"

#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quibbler {
namespace {

#if defined(_WIN32)
constexpr const char* kLibrary = "SDL2.dll";
void* openLibrary() { return reinterpret_cast<void*>(LoadLibraryA(kLibrary)); }
void* symbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
void* openLibrary() { return dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); }
void* symbol(void* library, const char* name) { return dlsym(library, name); }
void closeLibrary(void* library) { dlclose(library); }
#endif

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::load() noexcept
{
    std::unique_ptr<SdlAudio> sdl;
    try {
        sdl = std::make_unique<SdlAudio>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if ((sdl->library_ = openLibrary()) == nullptr)
        return nullptr;
    bool complete = true;
#define QUIBBLER_SDL_FIND(name)                                                      \
    sdl->name = reinterpret_cast<decltype(sdl->name)>(symbol(sdl->library_, #name)); \
    complete = complete && sdl->name != nullptr;
    QUIBBLER_SDL_AUDIO_FUNCTIONS(QUIBBLER_SDL_FIND)
#undef QUIBBLER_SDL_FIND
    return complete ? std::move(sdl) : nullptr;
}

SdlAudio::~SdlAudio()
{
    if (library_ != nullptr)
        closeLibrary(library_);
}

} // namespace quibbler
