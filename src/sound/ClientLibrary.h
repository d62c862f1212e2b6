#pragma once
// A sound server's client library, loaded at run time, and the table of its functions that
// an output calls (a struct of QUIBBLER_LIBRARY_POINTERs with a findAll(RuntimeLibrary&)).

#include "platform/RuntimeLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quibbler {

// The table of the library of that file name, found once and kept for the run (the library
// is never unloaded); null when the library or one of its functions is missing. `ready` runs
// once on a table just found, before any output uses it.
template <class Functions>
const Functions* clientLibrary(const char* fileName, void (*ready)(const Functions&) = nullptr) noexcept
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Functions>> found;
    try {
        const std::lock_guard lock{mutex};
        auto [at, isNew] = found.try_emplace(fileName);
        if (isNew) {
            auto functions = std::make_unique<Functions>();
            RuntimeLibrary library{fileName};
            if (library.load() && functions->findAll(library)) {
                if (ready != nullptr)
                    ready(*functions);
                at->second = std::move(functions);
            }
        }
        return at->second.get();
    } catch (...) {
        return nullptr;
    }
}

} // namespace quibbler
