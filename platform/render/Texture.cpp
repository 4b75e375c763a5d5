/*
 * Keeps pictures in main memory and copies them to a render device only when that device asks for
 * them. A Texture is a handle to a shared Impl, which holds the pixels, a version number and one
 * upload per device serial. SetPixels raises the version, so the next UploadFor rebuilds that
 * device's copy and the next IsOpaque forgets its stored answers. A set of live device serials
 * tells the destructor which uploads are still there to destroy.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/render/TextureImpl.h"

namespace {

std::unordered_set<std::uint64_t>& LiveDevices()
{
    // Allocated once and never freed, so a texture destroyed during program exit can still look up
    // its device.
    static auto* devices = new std::unordered_set<std::uint64_t>();
    return *devices;
}

const Pixels& EmptyPixels()
{
    static const Pixels empty;
    return empty;
}

} // namespace

std::uint64_t Texture::Impl::RegisterDevice()
{
    static std::uint64_t next = 1;
    LiveDevices().insert(next);
    return next++;
}

void Texture::Impl::UnregisterDevice(std::uint64_t serial) { LiveDevices().erase(serial); }

Texture::Impl::~Impl()
{
    // A destroyed renderer has freed its textures already.
    for (auto& [serial, upload] : uploads) {
        if (upload.texture && LiveDevices().count(serial)) {
            SDL_DestroyTexture(upload.texture);
        }
    }
}

bool Texture::Impl::IsOpaque(int x, int y, int width, int height)
{
    if (opaqueVersion != version) {
        opaqueParts.clear();
        opaqueVersion = version;
    }
    // The corner is clamped before the size, because the room left depends on it: in a picture 100
    // wide, x = 90 and width = 20 give a width of 10.
    x = std::clamp(x, 0, pixels.Width());
    y = std::clamp(y, 0, pixels.Height());
    width = std::clamp(width, 0, pixels.Width() - x);
    height = std::clamp(height, 0, pixels.Height() - y);
    // Four 16-bit fields in one key; they stay apart while each value is below 65536.
    const std::uint64_t key = static_cast<std::uint64_t>(x) << 48 | static_cast<std::uint64_t>(y) << 32 |
        static_cast<std::uint64_t>(width) << 16 | static_cast<std::uint64_t>(height);
    auto it = opaqueParts.find(key);
    if (it != opaqueParts.end()) {
        return it->second;
    }
    // An empty part counts as not opaque.
    bool opaque = width > 0 && height > 0;
    for (int row = y; row < y + height && opaque; ++row) {
        // The + 3 lands on the alpha byte of a four-byte texel: with a width of 10, row 2 and x =
        // 3 start at (20 + 3) * 4 + 3 = 95.
        const std::uint8_t* p = pixels.Data() + (static_cast<std::size_t>(row) * pixels.Width() + x) * 4 + 3;
        for (int col = 0; col < width && opaque; ++col, p += 4) {
            opaque = *p == 255;
        }
    }
    // A picture cut into ever new parts keeps no more than a bounded few.
    if (opaqueParts.size() >= 256) {
        opaqueParts.clear();
    }
    opaqueParts.emplace(key, opaque);
    return opaque;
}

SDL_Texture* Texture::Impl::UploadFor(SDL_Renderer* renderer, std::uint64_t deviceSerial)
{
    if (pixels.IsEmpty()) {
        return nullptr;
    }
    Upload& upload = uploads[deviceSerial];
    if (upload.texture && upload.version == version) {
        return upload.texture;
    }
    if (upload.texture) {
        SDL_DestroyTexture(upload.texture);
    }
    // Cleared before the steps that can throw, so a failed upload leaves null here instead of a
    // destroyed texture, and the next call tries again.
    upload.texture = nullptr;

    // The surface borrows the pixels without copying them, so it is only needed until the texture
    // is made.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.Data(), pixels.Width(), pixels.Height(), 32, pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        throw std::runtime_error(std::string("Could not upload a texture: ") + SDL_GetError());
    }
    // The renderer picks its own format, so the software renderer blits without converting.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        throw std::runtime_error(std::string("Could not upload a texture: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    upload.texture = texture;
    upload.version = version;
    return texture;
}

Texture Texture::FromPixels(Pixels pixels)
{
    Texture t;
    t._impl = std::make_shared<Impl>();
    t._impl->pixels = std::move(pixels);
    return t;
}

Texture Texture::Load(const std::filesystem::path& path, int width, int height)
{
    return FromPixels(Pixels::Load(path, width, height));
}

const Texture& Texture::White()
{
    static const Texture* white = new Texture(FromPixels(Pixels(1, 1, Color32{255, 255, 255, 255})));
    return *white;
}

int Texture::Width() const { return _impl ? _impl->pixels.Width() : 0; }

int Texture::Height() const { return _impl ? _impl->pixels.Height() : 0; }

const Pixels& Texture::GetPixels() const { return _impl ? _impl->pixels : EmptyPixels(); }

void Texture::SetPixels(Pixels pixels)
{
    // A null handle gets a picture of its own, and other null handles stay null; otherwise every
    // copy of this handle sees the change.
    if (!_impl) {
        *this = FromPixels(std::move(pixels));
        return;
    }
    _impl->pixels = std::move(pixels);
    ++_impl->version;
}
