#pragma once
// A shared library opened on first use, with a table of the functions the game calls bound from
// it. Each library lists its functions once (a table type and the function that binds it); this
// opens the file once per process, from whichever thread asks first, and logs once why it could not.
#include <initializer_list>

#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace lazy_library_detail {
void ReportUnavailable(const char* area, const char* fileName, const std::string& error);
}

template <class Functions>
class LazyLibrary {
public:
    // Binds every function of the table; false (with the library's error()) when one is missing.
    using Binder = bool (*)(SharedLibrary& library, Functions& functions);

    // `area` starts the log line; `names` are tried in turn (the versioned file name first);
    // `unavailable` is the table while the library cannot be loaded (stand-ins that fail, or none).
    LazyLibrary(const char* area, std::initializer_list<const char*> names, Binder bind,
                const Functions& unavailable = {})
        : library_(names), functions_(unavailable) {
        Functions bound{};
        loaded_ = library_.loaded() && bind(library_, bound);
        if (loaded_)
            functions_ = bound;
        else
            lazy_library_detail::ReportUnavailable(area, *names.begin(), library_.error());
    }
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    bool loaded() const { return loaded_; }
    const Functions& functions() const { return functions_; }

private:
    SharedLibrary library_;
    Functions functions_;
    bool loaded_ = false;
};

}  // namespace engine
