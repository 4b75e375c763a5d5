#include "platform/render/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace {

void InitSubSystem(Uint32 flag, const char* what)
{
    if (SDL_WasInit(flag) == flag) {
        return;
    }
    if (SDL_InitSubSystem(flag) != 0) {
        throw std::runtime_error(std::string("Could not start SDL ") + what + ": " + SDL_GetError());
    }
}

} // namespace

void SdlRuntime::EnsureVideo() { InitSubSystem(SDL_INIT_VIDEO, "video"); }

void SdlRuntime::HoldPixelFormats()
{
    // Held for the whole process, no thread ever frees a record that a decoder on another
    // thread made, and the thread checker stays quiet.
    static const bool held = [] {
        for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB32, SDL_PIXELFORMAT_BGRA32,
                 SDL_PIXELFORMAT_ABGR32, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888, SDL_PIXELFORMAT_RGB888,
                 SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565,
                 SDL_PIXELFORMAT_BGR565, SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_ARGB4444,
                 SDL_PIXELFORMAT_RGB444, SDL_PIXELFORMAT_ARGB2101010}) {
            SDL_AllocFormat(format);
        }
        return true;
    }();
    (void)held;
}

void SdlRuntime::EnsureImage()
{
    HoldPixelFormats();
    // Once, also when a worker decodes first; a failure is tried again at the next call.
    static const bool started = [] {
        const int wanted = IMG_INIT_PNG;
        if ((IMG_Init(wanted | IMG_INIT_JPG | IMG_INIT_WEBP) & wanted) != wanted) {
            throw std::runtime_error(std::string("Could not start SDL_image: ") + IMG_GetError());
        }
        return true;
    }();
    (void)started;
}

void SdlRuntime::EnsureFonts()
{
    if (TTF_WasInit() > 0) {
        return;
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
    }
}
