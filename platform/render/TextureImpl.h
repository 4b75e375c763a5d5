#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

// The shared state behind a Texture: its pixels and one upload per render device.
struct Texture::Impl {
    Pixels pixels;
    std::uint64_t version = 0;

    struct Upload {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };
    // Keyed by the device's serial number, which is never reused, so an entry of a
    // destroyed device is recognised and left alone.
    std::unordered_map<std::uint64_t, Upload> uploads;
    std::uint64_t opaqueVersion = 0;
    std::unordered_map<std::uint64_t, bool> opaqueParts;

    // Whether every texel of a part is fully opaque, worked out once per part and version
    // of the pixels; the middle of a rounded box is, though its corners are not.
    bool IsOpaque(int x, int y, int width, int height);

    ~Impl();
    // The device's copy of the pixels, uploaded now if it is missing or stale.
    SDL_Texture* UploadFor(SDL_Renderer* renderer, std::uint64_t deviceSerial);

    // Device serials that are alive; a device registers itself for its lifetime.
    static std::uint64_t RegisterDevice();
    static void UnregisterDevice(std::uint64_t serial);
};
