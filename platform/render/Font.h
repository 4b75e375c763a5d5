#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/render/FontStyle.h"
#include "platform/render/Texture.h"

// A font file opened at any size and style. Faces are opened on first use and kept;
// rendered runs are cached, so unchanged text is not rasterised again. Main thread only.
class Font {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    explicit Font(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file named by the environment variable FONT after the program's prefix, else the
    // first of the known system locations that exists; throws std::runtime_error listing
    // the places looked at when none does.
    static std::filesystem::path DefaultPath();
    // The process-wide font, opened from DefaultPath() on first use.
    static Font& Default();

    // Metrics in pixels at a size (clamped to 1..500).
    int Ascent(int size, FontStyle style = FontStyle::Normal);
    int Height(int size, FontStyle style = FontStyle::Normal);
    int LineHeight(int size, FontStyle style = FontStyle::Normal);
    int MeasureWidth(std::string_view text, int size, FontStyle style = FontStyle::Normal);

    // The run rendered in white (tint it when drawing), Height() pixels tall; cached by
    // (size, style, text). Empty text gives a null texture.
    Texture RenderRun(std::string_view text, int size, FontStyle style = FontStyle::Normal);
    std::size_t CachedRunCount() const;
    // Marks the start of a frame, by which the run cache tells what is still drawn.
    static void NextFrame();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
