/*
 * Binds every symbol on opening and keeps them out of global lookup; without a handle, each lookup
 * gives null.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace quibbler {

SharedLibrary::SharedLibrary(const char* name) noexcept : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{}

void* SharedLibrary::symbol(const char* name) const noexcept
{
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

} // namespace quibbler
