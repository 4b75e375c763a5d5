#include "platform/render/FramePicture.h"

#include <cstring>
#include <vector>

FramePicture FramePicture::FromArgbRows(const void* rows, int pitch, int width, int height)
{
    FramePicture picture;
    if (width <= 0 || height <= 0) {
        return picture;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Left unset before the copy: zeroing two megabytes first would cost as much again.
    auto bytes = std::make_shared_for_overwrite<std::uint8_t[]>(row * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(
            bytes.get() + row * y, static_cast<const std::uint8_t*>(rows) + static_cast<std::size_t>(pitch) * y, row);
    }
    picture._width = width;
    picture._height = height;
    picture._argb = true;
    picture._bytes = std::move(bytes);
    return picture;
}

FramePicture FramePicture::FromPixels(const Pixels& rgba)
{
    FramePicture picture;
    if (rgba.IsEmpty()) {
        return picture;
    }
    auto bytes = std::make_shared_for_overwrite<std::uint8_t[]>(rgba.Bytes().size());
    std::memcpy(bytes.get(), rgba.Data(), rgba.Bytes().size());
    picture._width = rgba.Width();
    picture._height = rgba.Height();
    picture._bytes = std::move(bytes);
    return picture;
}

Pixels FramePicture::ToPixels() const
{
    if (!_bytes) {
        return Pixels();
    }
    const std::size_t size = static_cast<std::size_t>(_width) * _height * 4;
    std::vector<std::uint8_t> rgba(_bytes.get(), _bytes.get() + size);
    if (_argb) {
        for (std::size_t i = 0; i < size; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, &rgba[i], 4);
            rgba[i] = static_cast<std::uint8_t>(word >> 16);
            rgba[i + 1] = static_cast<std::uint8_t>(word >> 8);
            rgba[i + 2] = static_cast<std::uint8_t>(word);
            rgba[i + 3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    return Pixels(_width, _height, std::move(rgba));
}
