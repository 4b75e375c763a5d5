#pragma once

#include <mutex>
#include <string>

// A shared library opened the first time one of its functions is looked up rather than
// at the program's start, for libraries that a launch does not need.
class LibraryOnDemand {
public:
    // `file` is the library's name for the loader ("libpq.so.5"); `what` says in a
    // sentence what it is, for the error ("the PostgreSQL client library").
    LibraryOnDemand(std::string file, std::string what);

    // The library's function of that name, or null (with the reason in LoadError()) when
    // the library or the function cannot be found. Thread-safe.
    void* Find(const char* name);
    // Why the library could not be opened; empty while it could.
    std::string LoadError();
    // The function that `Declared` declares, with its type, looked up once.
    template <auto* Declared>
    auto Function(const char* name)
    {
        static auto* found = reinterpret_cast<decltype(Declared)>(Find(name));
        return found;
    }

private:
    void Open();

    std::string _file;
    std::string _what;
    std::once_flag _opened;
    void* _handle = nullptr;
    std::string _error;
};
