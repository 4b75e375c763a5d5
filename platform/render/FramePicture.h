#pragma once

#include <memory>

#include "platform/render/Pixels.h"

// A frame's picture, made into RGBA pixels later, on any thread: the frame pays for no
// conversion. An off-screen device lends its own picture, read where it lies, and copies
// it only if it must draw again while a copy of the picture is still held.
class FramePicture {
public:
    struct Source;

    FramePicture() = default;
    // Rows of 32-bit words, each alpha, red, green, blue from the high byte down, `pitch`
    // bytes apart, that stay as they are until `Return` runs on `loan`.
    static FramePicture Lend(const void* rows, int pitch, int width, int height, std::weak_ptr<Source>& loan);
    // Before the lender changes the rows: the picture, if anyone still holds it, is copied.
    static void Return(const std::weak_ptr<Source>& loan);
    static FramePicture FromPixels(const Pixels& rgba);

    int Width() const;
    int Height() const;
    bool IsEmpty() const { return !_source; }
    // Empty for an empty picture. Waits while the lender copies the rows; the lender waits
    // for a band of rows being read at most.
    Pixels ToPixels() const;

private:
    std::shared_ptr<Source> _source;
};
