#include "platform/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/render/SdlRuntime.h"
#include "platform/render/SurfacePixels.h"

namespace {

Pixels FromSurface(SDL_Surface* loaded, const std::filesystem::path& path)
{
    if (!loaded) {
        throw std::runtime_error("Could not load image " + path.string() + ": " + IMG_GetError());
    }
    Pixels pixels;
    if (!SurfacePixels::Take(loaded, pixels)) {
        throw std::runtime_error("Could not convert image " + path.string() + ": " + SDL_GetError());
    }
    return pixels;
}

bool IsSvg(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == ".svg";
}

} // namespace

Pixels::Pixels(int width, int height, Color32 fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _data(static_cast<std::size_t>(_width) * _height * 4)
{
    for (std::size_t i = 0; i < _data.size(); i += 4) {
        _data[i] = fill.r;
        _data[i + 1] = fill.g;
        _data[i + 2] = fill.b;
        _data[i + 3] = fill.a;
    }
}

Pixels::Pixels(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _data(std::move(rgba))
{
    if (width < 0 || height < 0 || _data.size() != static_cast<std::size_t>(width) * height * 4) {
        throw std::invalid_argument("Pixels: " + std::to_string(_data.size()) + " bytes do not make a "
            + std::to_string(width) + " x " + std::to_string(height) + " RGBA image");
    }
}

Color32 Pixels::At(int x, int y) const
{
    const std::uint8_t* p = _data.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Pixels::Set(int x, int y, Color32 c)
{
    std::uint8_t* p = _data.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Pixels Pixels::Load(const std::filesystem::path& path)
{
    return Load(path, 0, 0);
}

Pixels Pixels::Load(const std::filesystem::path& path, int width, int height)
{
    SdlRuntime::EnsureImage();
    if (IsSvg(path) && (width > 0 || height > 0)) {
        SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
        if (!rw) {
            throw std::runtime_error("Could not open image " + path.string() + ": " + SDL_GetError());
        }
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        return FromSurface(surface, path);
    }
    return FromSurface(IMG_Load(path.string().c_str()), path);
}

void Pixels::SavePng(const std::filesystem::path& path) const
{
    SdlRuntime::EnsureImage();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_data.data()),
        _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        throw std::runtime_error("Could not save image " + path.string() + ": " + SDL_GetError());
    }
    int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("Could not save image " + path.string() + ": " + IMG_GetError());
    }
}
