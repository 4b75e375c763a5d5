#include "platform/render/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace {

void InitSubSystem(Uint32 flag, const char* what)
{
    if (SDL_WasInit(flag) == flag) return;
    if (SDL_InitSubSystem(flag) != 0)
        throw std::runtime_error(std::string("Could not start SDL ") + what + ": " + SDL_GetError());
}

} // namespace

void SdlRuntime::EnsureVideo()
{
    // Without a display the program still runs: the dummy driver has windows in memory.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string reason = SDL_GetError();
        if (SDL_VideoInit("dummy") != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error("Could not start SDL video: " + reason);
    }
    InitSubSystem(SDL_INIT_VIDEO, "video");
}

void SdlRuntime::EnsureEvents()
{
    InitSubSystem(SDL_INIT_EVENTS, "events");
}

void SdlRuntime::EnsureImage()
{
    static bool started = false;
    if (started) return;
    int wanted = IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted)
        throw std::runtime_error(std::string("Could not start SDL_image: ") + IMG_GetError());
    started = true;
}

void SdlRuntime::EnsureFonts()
{
    if (TTF_WasInit() > 0) return;
    if (TTF_Init() != 0) throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
}
