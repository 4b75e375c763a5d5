#pragma once

#include <string>

// SDL_image, opened the first time a picture is decoded or written rather than at the
// program's start: with the codecs it brings along it is nine libraries, milliseconds of
// every launch, and the splash draws no picture. The program links this stand-in for
// each call it makes in place of the library itself.
class SdlImageOnDemand {
public:
    // The library's function of that name, or null (with the reason in LoadError()) when
    // the library or the function cannot be found. Thread-safe.
    static void* Find(const char* name);
    // Why the library could not be opened; empty while it could.
    static std::string LoadError();
};
