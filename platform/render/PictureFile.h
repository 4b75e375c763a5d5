#pragma once

#include <filesystem>
#include <string_view>

// What a picture file says about itself before anything decodes it. The file's name
// decides its type, never its bytes, and the size it declares is checked first, so a
// small hostile file can neither pick a slow decoder nor ask for gigabytes.
class PictureFile {
public:
    static constexpr int MAX_SIDE = 8192;
    static constexpr long long MAX_PIXELS = 4096LL * 4096LL;
    static constexpr unsigned long long MAX_FILE_BYTES = 64ULL << 20;

    enum class Kind {
        Png,
        Svg
    };

    struct Size {
        double width = 0;
        double height = 0;
    };

    // By the extension, in any case; throws std::runtime_error naming the file for any other.
    static Kind KindOf(const std::filesystem::path& path);
    // The size in a PNG's header; throws std::runtime_error naming the file when the
    // bytes are not a PNG.
    static Size PngSize(std::string_view bytes, const std::filesystem::path& path);
    // The size an SVG's root element declares (width and height, else its viewBox), in
    // pixels at 96 per inch; throws std::runtime_error naming the file when it declares none.
    static Size SvgSize(std::string_view text, const std::filesystem::path& path);
    // The size in whole pixels (rounded up), refused naming the file when it is empty
    // or beyond the limits.
    struct Pixels {
        int width = 0;
        int height = 0;
    };
    static Pixels CheckSize(Size size, const std::filesystem::path& path);
};
