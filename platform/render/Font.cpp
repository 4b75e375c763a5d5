#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/render/SdlRuntime.h"
#include "platform/render/SurfacePixels.h"

namespace {

constexpr std::size_t RUN_CACHE_LIMIT = 4096;
// Runs drawn this recently are kept whatever their number, so a screen with more labels
// than the limit draws each of them once instead of rasterising all of them every frame.
constexpr std::uint64_t KEEP_FRAMES = 2;

std::uint64_t& FrameCounter()
{
    static std::uint64_t frame = 0;
    return frame;
}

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
    // The file mapped, not read: each face reads from memory what it needs, paged in from
    // the file's cache, where a stream of its own paid a seek and a read for every glyph.
    void* mapped = nullptr;
    std::size_t mappedSize = 0;
    std::map<std::pair<int, int>, TTF_Font*> faces;
    // The face that proved the file a font, until the first face asked for takes it: a
    // face costs a fraction of a millisecond to open, and the start waits for each.
    TTF_Font* spare = nullptr;

    struct CachedRun {
        std::string key;
        Texture texture;
        std::uint64_t lastFrame = 0;
    };
    // Most recently drawn first.
    std::list<CachedRun> recent;
    std::unordered_map<std::string, std::list<CachedRun>::iterator> runs;
    std::unordered_map<std::string, int> widths;

    ~Impl()
    {
        for (auto& [key, face] : faces) {
            TTF_CloseFont(face);
        }
        if (spare) {
            TTF_CloseFont(spare);
        }
        if (mapped) {
            munmap(mapped, mappedSize);
        }
    }

    // Without a mapping the faces read the file through streams.
    void Map(std::size_t size)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (at != MAP_FAILED) {
            mapped = at;
            mappedSize = size;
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
        TTF_Font* face = std::exchange(spare, nullptr);
        // Opening sets a face's size the same way.
        if (face && TTF_SetFontSize(face, size) != 0) {
            TTF_CloseFont(face);
            face = nullptr;
        }
        if (!face) {
            face = Open(size);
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

    TTF_Font* Open(int size)
    {
        // Each face reads only the parts it needs: the whole family is megabytes, which
        // reading up front made most of the start.
        SDL_RWops* rw =
            mapped ? SDL_RWFromConstMem(mapped, static_cast<int>(mappedSize)) : SDL_RWFromFile(path.c_str(), "rb");
        TTF_Font* face = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
        if (!face) {
            throw std::runtime_error("Could not open font " + path.string() + ": " + TTF_GetError());
        }
        return face;
    }

    // Drops the runs least recently drawn past the limit, oldest first, except those of
    // the last frames.
    void Trim()
    {
        const std::uint64_t frame = FrameCounter();
        while (runs.size() > RUN_CACHE_LIMIT && recent.back().lastFrame + KEEP_FRAMES < frame) {
            runs.erase(recent.back().key);
            recent.pop_back();
        }
    }
};

Font::Font(const std::filesystem::path& path) : _impl(std::make_unique<Impl>())
{
    SdlRuntime::EnsureFonts();
    _impl->path = path;
    // One look tells both whether it is a folder and how large it is.
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) {
        const int error = errno;
        throw std::runtime_error("Could not read font " + path.string() + ": " + std::system_category().message(error));
    }
    if (S_ISDIR(about.st_mode)) {
        throw std::runtime_error("Could not read font " + path.string() + ": it is a folder");
    }
    const auto size = static_cast<std::uintmax_t>(about.st_size);
    if (size == 0) {
        throw std::runtime_error("Could not read font " + path.string() + ": the file is empty");
    }
    if (size <= static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) {
        _impl->Map(size);
    }
    _impl->spare = _impl->Open(12);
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
    auto it = _impl->runs.find(key);
    if (it != _impl->runs.end()) {
        _impl->recent.splice(_impl->recent.begin(), _impl->recent, it->second);
        it->second->lastFrame = FrameCounter();
        return it->second->texture;
    }
    std::string copy(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(_impl->Face(size, style), copy.c_str(), SDL_Color{255, 255, 255, 255});
    Pixels pixels;
    if (!SurfacePixels::Take(rendered, pixels)) {
        return {};
    }
    Texture texture = Texture::FromPixels(std::move(pixels));
    _impl->recent.push_front({key, texture, FrameCounter()});
    _impl->runs.emplace(std::move(key), _impl->recent.begin());
    _impl->Trim();
    return texture;
}

void Font::NextFrame() { ++FrameCounter(); }

std::size_t Font::CachedRunCount() const { return _impl->runs.size(); }
