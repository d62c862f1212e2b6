#pragma once
// A library opened at run time rather than linked, so that a machine without it still runs:
// SDL2, and the sound servers' client libraries (libpulse, libpipewire). Loaded through Qt's
// QLibrary and never unloaded: SDL's threads and the client libraries' thread keys and exit
// handlers outlive any one user, so the library stays for the rest of the run. Opened
// twice, it is loaded once.
//
// Each user keeps its own table of the functions it calls, named by an X-macro list:
// QUIBBLER_LIBRARY_POINTER declares one pointer per name, QUIBBLER_LIBRARY_FIND(library)
// sets it from that library.

#include <QLibrary>

#include <string>

namespace quibbler {

class RuntimeLibrary {
public:
    // `fileName` as the system's loader finds it ("libpulse.so.0"); not loaded yet.
    explicit RuntimeLibrary(const char* fileName);
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // False when the library cannot be found or loaded: error() says why.
    bool load() noexcept;
    bool loaded() const noexcept { return loaded_; }
    // The loader's reason, naming the library; empty while nothing failed.
    const std::string& error() const noexcept { return error_; }

    // Points `function` at the library's function of that name; false when there is none
    // (error() then names it).
    template <class Function>
    bool find(Function*& function, const char* name) noexcept
    {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name) noexcept;

    QLibrary library_;
    bool loaded_ = false;
    std::string error_;
};

#define QUIBBLER_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define QUIBBLER_LIBRARY_FIND(name) &&library.find(name, #name)

} // namespace quibbler
