#include "platform/SdlLibrary.h"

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
void* symbolOf(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
void* openLibrary() { return dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); }
void* symbolOf(void* library, const char* name) { return dlsym(library, name); }
void closeLibrary(void* library) { dlclose(library); }
#endif

} // namespace

std::mutex& sdlSubsystemLock()
{
    static std::mutex lock;
    return lock;
}

SdlLibrary::~SdlLibrary()
{
    if (handle_ == nullptr)
        return;
    // SDL keeps its hints until SDL_Quit. Once no part of the program holds a
    // subsystem they go, before the library may be unloaded and take them out of reach.
    decltype(&::SDL_WasInit) wasInit = nullptr;
    decltype(&::SDL_Quit) quit = nullptr;
    if (find(wasInit, "SDL_WasInit") && find(quit, "SDL_Quit") && wasInit(SDL_INIT_EVERYTHING) == 0)
        quit();
    closeLibrary(handle_);
}

bool SdlLibrary::open() noexcept
{
    if (handle_ == nullptr)
        handle_ = openLibrary();
    return handle_ != nullptr;
}

void* SdlLibrary::symbol(const char* name) const noexcept
{
    return handle_ != nullptr ? symbolOf(handle_, name) : nullptr;
}

} // namespace quibbler
