#pragma once
// A shared library opened at run time. The window, sound, font and download libraries (and the
// dozens each pulls in) are opened only when a window opens, a sound device or font is wanted or a
// download starts: the dynamic loader's work for them was most of a headless run's start-up.
// A library once opened stays loaded for the rest of the process (its threads may still run).
#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Tries the names in turn (the versioned file name first).
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library or the last symbol asked for could not be found.
    const std::string& error() const { return error_; }

    // Binds `function` to the library's symbol; false (and error()) when it has none.
    template <class Function>
    bool Bind(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(Find(symbol));
        return function != nullptr;
    }

private:
    void* Find(const char* symbol);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
