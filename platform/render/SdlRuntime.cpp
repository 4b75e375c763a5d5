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

void SdlRuntime::EnsureImage()
{
    static bool started = false;
    if (started) {
        return;
    }
    int wanted = IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
        throw std::runtime_error(std::string("Could not start SDL_image: ") + IMG_GetError());
    }
    started = true;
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
