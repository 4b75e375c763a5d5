#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/render/Pixels.h"

// A shared handle to a picture. The pixels live in memory, so a texture can be made and
// read before any window exists; each render device uploads it when first drawn, and
// again after the pixels change. Copies share the same picture. A default handle is null.
// Main thread only, like everything that draws.
class Texture {
public:
    Texture() = default;

    static Texture FromPixels(Pixels pixels);
    // A .png or a .svg, by the file's name; an SVG is rasterised at the given size (0
    // keeps the file's own size). Throws std::runtime_error naming the file.
    static Texture Load(const std::filesystem::path& path, int width = 0, int height = 0);
    // One opaque white pixel, shared: the picture of plain coloured shapes.
    static const Texture& White();

    bool IsValid() const { return _impl != nullptr; }
    explicit operator bool() const { return IsValid(); }
    int Width() const;
    int Height() const;

    const Pixels& GetPixels() const;
    // Replaces the picture; every device uploads it again before its next draw.
    void SetPixels(Pixels pixels);

    bool operator==(const Texture& o) const { return _impl == o._impl; }

    struct Impl;
    Impl* GetImpl() const { return _impl.get(); }

private:
    std::shared_ptr<Impl> _impl;
};
