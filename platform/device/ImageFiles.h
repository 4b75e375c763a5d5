#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/render/Pixels.h"

// Pictures from outside the program (a gallery folder, a picked file). Only files
// whose name and first bytes both say PNG, JPEG, GIF, BMP or WebP reach the decoder;
// anything else is not a picture, whatever it is called.
class ImageFiles {
public:
    static bool IsImageFile(const std::filesystem::path& path);
    // The picture scaled down, keeping its proportions, so that neither side exceeds
    // `maxSide` (0 or less: full size). Empty pixels when the file is not a picture
    // or does not decode.
    static Pixels Load(const std::filesystem::path& path, int maxSide = 0);
    // The same for a picture held in memory (a file read whole): its first bytes
    // must say PNG, JPEG, GIF, BMP or WebP.
    static Pixels Decode(std::string_view bytes, int maxSide = 0);
    // The picture as PNG file bytes; throws std::runtime_error when it cannot be encoded.
    static std::string EncodePng(const Pixels& pixels);
    // A box-filtered reduction; pictures already small enough come back unchanged.
    static Pixels ScaleToFit(const Pixels& pixels, int maxSide);
};
