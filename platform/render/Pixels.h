#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/Color32.h"

// An RGBA image in memory, 8 bits a channel, rows top to bottom, no padding.
class Pixels {
public:
    Pixels() = default;
    Pixels(int width, int height, Color32 fill = {0, 0, 0, 0});
    // Takes width * height * 4 bytes; throws std::invalid_argument when the size is wrong.
    Pixels(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    const std::uint8_t* Data() const { return data_.data(); }
    std::uint8_t* Data() { return data_.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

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
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> data_;
};
