#pragma once

#include <filesystem>
#include <string>

#include "platform/render/Pixels.h"

// Pictures from outside the program (a gallery folder, a picked file, a stored
// picture): PNG, JPEG, GIF, BMP and WebP. The name says the type and decides the
// decoder; the first bytes must agree, and the size the header declares must be
// within the picture limits before anything decodes, so a small hostile file can
// neither pick another decoder nor ask for gigabytes.
class ImageFiles {
public:
    // Whether Load takes the file: its name, first bytes and declared size.
    static bool IsImageFile(const std::filesystem::path& path);
    // The picture scaled down, keeping its proportions, so that neither side exceeds
    // `maxSide` (0 or less: full size). Reads no more of the file than the limit allows;
    // empty pixels, with one log line, when it is not a picture or does not decode.
    static Pixels Load(const std::filesystem::path& path, int maxSide = 0);
    // The picture as PNG file bytes; throws std::runtime_error when it cannot be encoded.
    static std::string EncodePng(const Pixels& pixels);
    // A box-filtered reduction; pictures already small enough come back unchanged.
    static Pixels ScaleToFit(const Pixels& pixels, int maxSide);
};
