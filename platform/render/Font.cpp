#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/core/Resources.h"
#include "platform/render/SdlRuntime.h"
#include "platform/render/SurfacePixels.h"

namespace {

constexpr std::size_t RUN_CACHE_LIMIT = 4096;

int ClampSize(int size) { return std::clamp(size, 1, 500); }

std::string RunKey(std::string_view text, int size, FontStyle style)
{
    std::string key = std::to_string(size) + ':' + std::to_string(static_cast<int>(style)) + ':';
    key.append(text);
    return key;
}

} // namespace

struct Font::Impl {
    std::filesystem::path path;
    std::string data;
    std::map<std::pair<int, int>, TTF_Font*> faces;

    struct CachedRun {
        Texture texture;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, CachedRun> runs;
    std::unordered_map<std::string, int> widths;
    std::uint64_t clock = 0;

    ~Impl()
    {
        for (auto& [key, face] : faces) {
            TTF_CloseFont(face);
        }
    }

    TTF_Font* Face(int size, FontStyle style)
    {
        size = ClampSize(size);
        auto key = std::make_pair(size, static_cast<int>(style));
        auto it = faces.find(key);
        if (it != faces.end()) {
            return it->second;
        }
        // Each face reads the file from memory through its own stream.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        TTF_Font* face = TTF_OpenFontIndexRW(rw, 1, size, 0);
        if (!face) {
            throw std::runtime_error("Could not open font " + path.string() + ": " + TTF_GetError());
        }
        int ttfStyle = TTF_STYLE_NORMAL;
        if (HasStyle(style, FontStyle::Bold)) {
            ttfStyle |= TTF_STYLE_BOLD;
        }
        if (HasStyle(style, FontStyle::Italic)) {
            ttfStyle |= TTF_STYLE_ITALIC;
        }
        TTF_SetFontStyle(face, ttfStyle);
        faces.emplace(key, face);
        return face;
    }

    // Drops the runs least recently drawn, so texts that come and go do not pile up.
    void Trim()
    {
        if (runs.size() < RUN_CACHE_LIMIT) {
            return;
        }
        std::vector<std::uint64_t> uses;
        uses.reserve(runs.size());
        for (const auto& [key, run] : runs) {
            uses.push_back(run.lastUse);
        }
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        std::uint64_t median = uses[uses.size() / 2];
        std::erase_if(runs, [&](const auto& item) { return item.second.lastUse <= median; });
    }
};

Font::Font(const std::filesystem::path& path) : _impl(std::make_unique<Impl>())
{
    SdlRuntime::EnsureFonts();
    _impl->path = path;
    try {
        _impl->data = Resources::ReadFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error("Could not read font " + path.string() + ": " + e.what());
    }
    if (_impl->data.empty()) {
        throw std::runtime_error("Could not read font " + path.string() + ": the file is empty");
    }
    _impl->Face(12, FontStyle::Normal);
}

Font::~Font() = default;

std::filesystem::path Font::DefaultPath()
{
    const auto variable = AppInfo::EnvironmentVariable("FONT");
    if (const char* chosen = std::getenv(variable.c_str()); chosen && *chosen) {
        std::filesystem::path path(chosen);
        if (!std::filesystem::is_regular_file(path)) {
            throw std::runtime_error("The font named by " + variable + " does not exist: " + path.string());
        }
        return path;
    }
    const char* candidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy-microhei/wqy-microhei.ttc",
        "/usr/local/share/fonts/wqy-microhei.ttc",
    };
    std::string looked;
    for (const char* candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
        looked += std::string(looked.empty() ? "" : ", ") + candidate;
    }
    throw std::runtime_error("No font found (set " + variable + "); looked at " + looked);
}

Font& Font::Default()
{
    // Kept to the end of the process: textures of its runs may be drawn until then.
    static Font* font = new Font(DefaultPath());
    return *font;
}

const std::filesystem::path& Font::Path() const { return _impl->path; }

int Font::Ascent(int size, FontStyle style) { return TTF_FontAscent(_impl->Face(size, style)); }

int Font::Height(int size, FontStyle style) { return TTF_FontHeight(_impl->Face(size, style)); }

int Font::LineHeight(int size, FontStyle style) { return TTF_FontLineSkip(_impl->Face(size, style)); }

int Font::MeasureWidth(std::string_view text, int size, FontStyle style)
{
    if (text.empty()) {
        return 0;
    }
    std::string key = RunKey(text, ClampSize(size), style);
    auto it = _impl->widths.find(key);
    if (it != _impl->widths.end()) {
        return it->second;
    }
    int w = 0, h = 0;
    std::string copy(text);
    if (TTF_SizeUTF8(_impl->Face(size, style), copy.c_str(), &w, &h) != 0) {
        w = 0;
    }
    if (_impl->widths.size() >= RUN_CACHE_LIMIT * 4) {
        _impl->widths.clear();
    }
    _impl->widths.emplace(std::move(key), w);
    return w;
}

Texture Font::RenderRun(std::string_view text, int size, FontStyle style)
{
    if (text.empty()) {
        return {};
    }
    size = ClampSize(size);
    std::string key = RunKey(text, size, style);
    ++_impl->clock;
    auto it = _impl->runs.find(key);
    if (it != _impl->runs.end()) {
        it->second.lastUse = _impl->clock;
        return it->second.texture;
    }
    std::string copy(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(_impl->Face(size, style), copy.c_str(), SDL_Color{255, 255, 255, 255});
    Pixels pixels;
    if (!SurfacePixels::Take(rendered, pixels)) {
        return {};
    }
    _impl->Trim();
    Texture texture = Texture::FromPixels(std::move(pixels));
    _impl->runs[key] = {texture, _impl->clock};
    return texture;
}

std::size_t Font::CachedRunCount() const { return _impl->runs.size(); }
