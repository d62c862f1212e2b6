#pragma once
// A sound server's client library opened at run time, so that a machine without it still
// runs (on SDL's way out). Opened once per name and never unloaded: the client libraries
// keep thread keys and exit handlers of their own.

namespace quibbler {

class SharedLibrary {
public:
    // Null handle when the library cannot be found.
    explicit SharedLibrary(const char* name) noexcept;

    bool loaded() const noexcept { return handle_ != nullptr; }
    // Points `function` at the library's function of that name; false when there is none.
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

#define QUIBBLER_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define QUIBBLER_LIBRARY_FIND(name) &&library.find(name, #name)

} // namespace quibbler
