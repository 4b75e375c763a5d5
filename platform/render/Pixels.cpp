/*
 * Moves RGBA images between files and a tightly packed byte array, with SDL_image decoding and
 * encoding. Load picks the reader by extension, has PictureFile check the size and only then
 * decodes; FromSurface turns the resulting surface into a Pixels. The constructors tie the array's
 * length to width * height * 4, which At, Set and SavePng rely on without checking again.
 */
#include "platform/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/Resources.h"
#include "platform/render/PictureFile.h"
#include "platform/render/SdlRuntime.h"
#include "platform/render/SurfacePixels.h"

namespace {

Pixels FromSurface(SDL_Surface* loaded, const std::filesystem::path& path)
{
    if (!loaded) {
        throw std::runtime_error("Could not load image " + path.string() + ": " + IMG_GetError());
    }
    // An empty surface is freed here; any other is handed to Take and not touched again.
    if (loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        throw std::runtime_error("Could not load image " + path.string() + ": it has no pixels");
    }
    Pixels pixels;
    if (!SurfacePixels::Take(loaded, pixels)) {
        throw std::runtime_error("Could not convert image " + path.string() + ": " + SDL_GetError());
    }
    return pixels;
}

} // namespace

// Negative sides become 0, which gives an empty image instead of a huge size after the cast to
// size_t.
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
    // The sign is tested first because a negative side would wrap in the cast. A 2 x 3 image needs
    // 24 bytes; 0 x 0 accepts an empty vector.
    if (width < 0 || height < 0 || _data.size() != static_cast<std::size_t>(width) * height * 4) {
        throw std::invalid_argument("Pixels: " + std::to_string(_data.size()) + " bytes do not make a " +
            std::to_string(width) + " x " + std::to_string(height) + " RGBA image");
    }
}

Color32 Pixels::At(int x, int y) const
{
    // The caller must keep x and y inside the image. In a picture 10 wide, (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92.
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

// Zero for both sides means no size was asked for.
Pixels Pixels::Load(const std::filesystem::path& path) { return Load(path, 0, 0); }

Pixels Pixels::Load(const std::filesystem::path& path, int width, int height)
{
    SdlRuntime::EnsureImage();
    const auto kind = PictureFile::KindOf(path);
    std::string bytes;
    try {
        std::error_code ec;
        const auto fileSize = std::filesystem::file_size(path, ec);
        // Checked before reading, so that an oversized file is never brought into memory.
        if (!ec && fileSize > PictureFile::MAX_FILE_BYTES) {
            throw std::runtime_error(
                "the file is larger than " + std::to_string(PictureFile::MAX_FILE_BYTES) + " bytes");
        }
        bytes = Resources::ReadFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error("Could not open image " + path.string() + ": " + e.what());
    }
    // SDL reads these bytes in place without copying them, so `bytes` must outlive `rw`.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        throw std::runtime_error("Could not open image " + path.string() + ": " + SDL_GetError());
    }
    SDL_Surface* surface = nullptr;
    if (kind == PictureFile::Kind::Png) {
        // Called only for its exception: the header's size must pass before the decoder allocates
        // the picture.
        PictureFile::CheckSize(PictureFile::PngSize(bytes, path), path);
        surface = IMG_LoadPNG_RW(rw);
    } else {
        // Drawn at the size asked for, else at the size it declares; the rasteriser
        // is always given the checked size, never left to follow the drawing.
        auto size = PictureFile::SvgSize(bytes, path);
        if (width > 0 && height > 0) {
            size = {static_cast<double>(width), static_cast<double>(height)};
        } else if (width > 0) {
            // A 200 x 100 drawing asked for at width 50 becomes 50 x 25.
            size = {static_cast<double>(width), size.height * width / size.width};
        } else if (height > 0) {
            size = {size.width * height / size.height, static_cast<double>(height)};
        }
        const auto target = PictureFile::CheckSize(size, path);
        surface = IMG_LoadSizedSVG_RW(rw, target.width, target.height);
    }
    // The IMG_Load calls above leave the stream open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    return FromSurface(surface, path);
}

void Pixels::SavePng(const std::filesystem::path& path) const
{
    SdlRuntime::EnsureImage();
    // The surface borrows _data, and freeing it leaves the bytes alone. The const_cast only
    // satisfies SDL's signature, as saving just reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(_data.data()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        throw std::runtime_error("Could not save image " + path.string() + ": " + SDL_GetError());
    }
    int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is tested, so a failed save releases it too.
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("Could not save image " + path.string() + ": " + IMG_GetError());
    }
}
