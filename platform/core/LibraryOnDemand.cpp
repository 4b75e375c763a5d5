/*
 * Loads the library on the first lookup or error query, then answers from the stored handle or
 * error; the handle is never closed.
 */
#include "platform/core/LibraryOnDemand.h"

#include <dlfcn.h>

#include <utility>

LibraryOnDemand::LibraryOnDemand(std::string file, std::string what) : _file(std::move(file)), _what(std::move(what)) {}

void LibraryOnDemand::Open()
{
    // A failed load also counts as done, so it is not retried.
    std::call_once(_opened, [this] {
        _handle = dlopen(_file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!_handle) {
            const char* why = dlerror();
            _error = _what + " cannot be loaded: " + (why ? why : _file);
        }
    });
}

void* LibraryOnDemand::Find(const char* name)
{
    Open();
    return _handle ? dlsym(_handle, name) : nullptr;
}

std::string LibraryOnDemand::LoadError()
{
    Open();
    return _error;
}
