/*
 * Wraps QLibrary so that running out of memory does not escape as an exception; symbol() finds
 * nothing until load() has succeeded.
 */
#include "platform/RuntimeLibrary.h"

#include <new>

namespace quibbler {

RuntimeLibrary::RuntimeLibrary(const char* fileName) : library_(QString::fromUtf8(fileName))
{
    // Resolving all symbols at once makes an unresolvable one fail load() instead of a later call.
    library_.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
}

bool RuntimeLibrary::load() noexcept
{
    if (loaded_)
        return true;
    try {
        loaded_ = library_.load();
        error_ = loaded_ ? std::string{} : library_.errorString().toStdString();
    } catch (const std::bad_alloc&) {
        loaded_ = false;
    }
    return loaded_;
}

void* RuntimeLibrary::symbol(const char* name) noexcept
{
    if (!loaded_)
        return nullptr;
    auto* found = reinterpret_cast<void*>(library_.resolve(name));
    if (found == nullptr) {
        // A failed allocation here costs only the message; null is still returned.
        try {
            error_ = library_.fileName().toStdString() + ": no function " + name;
        } catch (const std::bad_alloc&) {
        }
    }
    return found;
}

} // namespace quibbler
