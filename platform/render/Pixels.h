#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Color32.h"

// An RGBA image in memory, 8 bits a channel, rows top to bottom, no padding.
class Pixels {
public:
    Pixels() = default;
    Pixels(int width, int height, Color32 fill = {0, 0, 0, 0});
    // Takes width * height * 4 bytes; throws std::invalid_argument when the size is wrong.
    Pixels(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }
    const std::uint8_t* Data() const { return _data.data(); }
    std::uint8_t* Data() { return _data.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return _data; }

    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);

    // Loads a .png, or a .svg at the size it declares, by the file's name; throws
    // std::runtime_error naming the file when it cannot, or when it is too large.
    static Pixels Load(const std::filesystem::path& path);
    // Loads an SVG rasterised at the given size (one side alone keeps its proportions);
    // a PNG ignores the size.
    static Pixels Load(const std::filesystem::path& path, int width, int height);
    // Throws std::runtime_error naming the file when it cannot be written.
    void SavePng(const std::filesystem::path& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _data;
};
