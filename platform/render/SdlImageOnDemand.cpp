#include "platform/render/SdlImageOnDemand.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/LibraryOnDemand.h"

namespace {

LibraryOnDemand& Lib()
{
    static LibraryOnDemand library("libSDL2_image-2.0.so.0", "the picture library");
    return library;
}

// Without the library every call fails as SDL_image's own do, with the reason as SDL's error.
template <typename T>
T Missing(T fallback)
{
    SDL_SetError("%s", SdlImageOnDemand::LoadError().c_str());
    return fallback;
}

} // namespace

void* SdlImageOnDemand::Find(const char* name) { return Lib().Find(name); }

std::string SdlImageOnDemand::LoadError() { return Lib().LoadError(); }

// Each call the program makes, passed on; a call it starts making needs its line here,
// or the program fails to link naming it.
#define FORWARD(name, fallback, ...) \
    auto* f = Lib().Function<&name>(#name); \
    return f ? f(__VA_ARGS__) : Missing(fallback)

extern "C" {

int IMG_Init(int flags) { FORWARD(IMG_Init, 0, flags); }
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) { FORWARD(IMG_LoadPNG_RW, static_cast<SDL_Surface*>(nullptr), src); }
SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* src) { FORWARD(IMG_LoadJPG_RW, static_cast<SDL_Surface*>(nullptr), src); }
SDL_Surface* IMG_LoadGIF_RW(SDL_RWops* src) { FORWARD(IMG_LoadGIF_RW, static_cast<SDL_Surface*>(nullptr), src); }
SDL_Surface* IMG_LoadBMP_RW(SDL_RWops* src) { FORWARD(IMG_LoadBMP_RW, static_cast<SDL_Surface*>(nullptr), src); }
SDL_Surface* IMG_LoadWEBP_RW(SDL_RWops* src) { FORWARD(IMG_LoadWEBP_RW, static_cast<SDL_Surface*>(nullptr), src); }
SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height)
{
    FORWARD(IMG_LoadSizedSVG_RW, static_cast<SDL_Surface*>(nullptr), src, width, height);
}
int IMG_SavePNG(SDL_Surface* surface, const char* file) { FORWARD(IMG_SavePNG, -1, surface, file); }
int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst)
{
    FORWARD(IMG_SavePNG_RW, -1, surface, dst, freedst);
}

} // extern "C"
