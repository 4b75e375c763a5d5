#pragma once

#include <string>

// The PostgreSQL client library, opened the first time the shared board's backend calls
// into it. The program links this stand-in for each client call it makes in place of
// the library itself, so that a program on the embedded board never loads it, nor the
// two dozen libraries it brings along, at its start.
class LibpqOnDemand {
public:
    // The library's function of that name, or null (with the reason in LoadError()) when
    // the library or the function cannot be found. Thread-safe.
    static void* Find(const char* name);
    // Why the library could not be opened; empty while it could.
    static std::string LoadError();
};
