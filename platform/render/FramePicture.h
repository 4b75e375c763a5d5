#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Pixels.h"

// A frame's picture, copied as the device holds it and made into RGBA pixels later, on
// any thread: the frame pays for the copy alone. Copies share the bytes, which never change.
class FramePicture {
public:
    FramePicture() = default;
    // Rows of 32-bit words, each alpha, red, green, blue from the high byte down, `pitch`
    // bytes apart: the off-screen device's own picture.
    static FramePicture FromArgbRows(const void* rows, int pitch, int width, int height);
    static FramePicture FromPixels(const Pixels& rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return !_bytes; }
    // Empty for an empty picture.
    Pixels ToPixels() const;

private:
    int _width = 0;
    int _height = 0;
    bool _argb = false;
    std::shared_ptr<const std::uint8_t[]> _bytes;
};
