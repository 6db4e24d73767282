/*
 * Opens the first of several library names that loads and looks up symbols in it, keeping the
 * loader's last message for error().
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            error_.clear();
            return;
        }
        if (const char* why = dlerror()) error_ = why;
    }
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    // Drops any older message, so that the dlerror() below speaks of this lookup.
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        const char* why = dlerror();
        error_ = why ? why : std::string("no symbol ") + symbol;
    }
    return address;
}

}  // namespace engine
