#include "platform/device/ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/SdlRuntime.h"
#include "platform/render/SurfacePixels.h"

namespace {

enum class Kind {
    None,
    Png,
    Jpeg,
    Gif,
    Bmp,
    Webp
};

Kind FromExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(
        ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png")
        return Kind::Png;
    if (ext == ".jpg" || ext == ".jpeg")
        return Kind::Jpeg;
    if (ext == ".gif")
        return Kind::Gif;
    if (ext == ".bmp")
        return Kind::Bmp;
    if (ext == ".webp")
        return Kind::Webp;
    return Kind::None;
}

Kind FromBytes(std::string_view bytes)
{
    if (bytes.size() < 12) {
        return Kind::None;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0)
        return Kind::Png;
    if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return Kind::Jpeg;
    if (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)
        return Kind::Gif;
    if (b[0] == 'B' && b[1] == 'M')
        return Kind::Bmp;
    if (std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0)
        return Kind::Webp;
    return Kind::None;
}

Kind FromContent(const std::filesystem::path& path)
{
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(head, sizeof head)) {
        return Kind::None;
    }
    return FromBytes(std::string_view(head, sizeof head));
}

// An SDL stream that appends what is written to a string.
std::size_t AppendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count)
{
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

} // namespace

bool ImageFiles::IsImageFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    const Kind kind = FromExtension(path);
    return kind != Kind::None && FromContent(path) == kind;
}

Pixels ImageFiles::Load(const std::filesystem::path& path, int maxSide)
{
    if (!IsImageFile(path)) {
        return {};
    }
    try {
        return ScaleToFit(Pixels::Load(path), maxSide);
    } catch (const std::exception& e) {
        Log::Warning(std::string("A picture does not decode: ") + e.what());
        return {};
    }
}

Pixels ImageFiles::Decode(std::string_view bytes, int maxSide)
{
    if (FromBytes(bytes) == Kind::None || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return {};
    }
    SdlRuntime::EnsureImage();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Pixels pixels;
    if (!rw || !SurfacePixels::Take(IMG_Load_RW(rw, 1), pixels)) {
        Log::Warning(std::string("A picture does not decode: ") + IMG_GetError());
        return {};
    }
    return ScaleToFit(pixels, maxSide);
}

std::string ImageFiles::EncodePng(const Pixels& pixels)
{
    if (pixels.IsEmpty()) {
        throw std::runtime_error("An empty picture cannot be encoded");
    }
    SdlRuntime::EnsureImage();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.Data()), pixels.Width(),
        pixels.Height(), 32, pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        throw std::runtime_error(std::string("Cannot encode a picture: ") + SDL_GetError());
    }
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("Cannot encode a picture: ") + SDL_GetError());
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = AppendToString;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    rw->hidden.unknown.data1 = &out;
    const int result = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (result != 0 || out.empty()) {
        throw std::runtime_error(std::string("Cannot encode a picture: ") + IMG_GetError());
    }
    return out;
}

Pixels ImageFiles::ScaleToFit(const Pixels& pixels, int maxSide)
{
    const int w = pixels.Width();
    const int h = pixels.Height();
    if (maxSide <= 0 || pixels.IsEmpty() || std::max(w, h) <= maxSide) {
        return pixels;
    }
    const double k = static_cast<double>(maxSide) / std::max(w, h);
    const int tw = std::max(1, static_cast<int>(std::lround(w * k)));
    const int th = std::max(1, static_cast<int>(std::lround(h * k)));
    Pixels out(tw, th);
    // Each target pixel averages the source pixels it covers, weighted by alpha so
    // transparent edges keep their colour.
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = static_cast<int>(static_cast<long long>(ty) * h / th);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * h / th));
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = static_cast<int>(static_cast<long long>(tx) * w / tw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * w / tw));
            double r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = pixels.Data() + (static_cast<std::size_t>(y) * w + x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4) {
                    const double alpha = p[3];
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                }
            }
            const double n = static_cast<double>(y1 - y0) * (x1 - x0);
            Color32 c{0, 0, 0, 0};
            if (a > 0) {
                c.r = static_cast<std::uint8_t>(std::lround(r / a));
                c.g = static_cast<std::uint8_t>(std::lround(g / a));
                c.b = static_cast<std::uint8_t>(std::lround(b / a));
                c.a = static_cast<std::uint8_t>(std::lround(a / n));
            }
            out.Set(tx, ty, c);
        }
    }
    return out;
}
