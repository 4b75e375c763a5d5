/*
 * Checks, decodes, shrinks and encodes pictures. A file passes through the same gates whether it
 * is merely tested or loaded: the extension gives the kind, the first bytes must match it, and the
 * header's declared size is checked before a decoder runs. The header parsers work through a
 * ReadAt function, so one set serves both an open file and bytes in memory. Loading turns failures
 * into a logged warning and empty pixels, while encoding throws.
 */
#include "platform/device/ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/PictureFile.h"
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

// Ignores case, so ".JPG" and ".jpeg" are both Jpeg. The lambda takes an unsigned char because
// std::tolower is undefined for negative values other than EOF.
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
    // The WebP test reads furthest, up to byte 11, so with 12 bytes present none of the
    // comparisons below can run past the end.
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

// Bytes of a picture at an offset, from memory or from a file; false past its end.
using ReadAt = std::function<bool(std::uint64_t at, std::size_t count, unsigned char* out)>;

// JPEG stores its numbers high byte first; GIF, BMP and WebP store them low byte first. The bytes
// 01 02 are 258 to Be16 and 513 to Le16.
unsigned Be16(const unsigned char* b) { return (unsigned(b[0]) << 8) | b[1]; }
unsigned Le16(const unsigned char* b) { return unsigned(b[0]) | (unsigned(b[1]) << 8); }
std::uint32_t Le32(const unsigned char* b) { return Le16(b) | (std::uint32_t(Le16(b + 2)) << 16); }

// A walk of a file's blocks ends here, however many tiny ones a hostile file holds.
constexpr int MAX_BLOCKS = 4096;

// Walks the marker segments until a frame header gives the size. A failed read, a byte that is not
// a marker, or too many segments yields nothing.
std::optional<PictureFile::Size> JpegSize(const ReadAt& read)
{
    // Skips the two-byte start marker, which FromBytes has already matched.
    std::uint64_t at = 2;
    for (int n = 0; n < MAX_BLOCKS; ++n) {
        unsigned char m[4];
        if (!read(at, 2, m) || m[0] != 0xFF) {
            return std::nullopt;
        }
        const unsigned marker = m[1];
        // Moves one byte only, since the second 0xFF may itself begin the real marker.
        if (marker == 0xFF) {
            at += 1; // fill
            continue;
        }
        // These markers stand alone with no length after them, so reading one would misplace the
        // walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes, so a value below 2 is malformed. The read in this
        // condition also fills m + 2 for the code below.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || !read(at + 2, 2, m + 2) || Be16(m + 2) < 2) {
            return std::nullopt; // no frame before the data
        }
        // The range C0 to CF holds the frame headers, except C4 (Huffman tables), C8 (reserved)
        // and CC (arithmetic coding settings).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char frame[5];
            if (!read(at + 4, 5, frame)) {
                return std::nullopt;
            }
            // The frame holds precision, then height, then width: 08 04 38 07 80 is 1920 wide and
            // 1080 high.
            return PictureFile::Size{static_cast<double>(Be16(frame + 3)), static_cast<double>(Be16(frame + 1))};
        }
        // The 2 covers the marker itself: a segment at 2 with length 16 puts the next marker at
        // 20.
        at += 2 + Be16(m + 2);
    }
    return std::nullopt;
}

// The larger of the screen and the first frame, each side: the decoder allocates both.
std::optional<PictureFile::Size> GifSize(const ReadAt& read)
{
    unsigned char head[13];
    if (!read(0, sizeof head, head)) {
        return std::nullopt;
    }
    PictureFile::Size size{static_cast<double>(Le16(head + 6)), static_cast<double>(Le16(head + 8))};
    // The top bit of the flags says a global colour table follows, and the low three bits give its
    // length. Flags of 0xF7 mean 3 * (2 << 7) = 768 bytes, so the blocks start at 781.
    std::uint64_t at = 13 + ((head[10] & 0x80) ? 3u * (2u << (head[10] & 7)) : 0u);
    for (int n = 0; n < MAX_BLOCKS; ++n) {
        unsigned char b[10];
        if (!read(at, 1, b)) {
            return std::nullopt;
        }
        // An image descriptor holds left, top, width and height in two bytes each, which puts the
        // sides at b + 5 and b + 7.
        if (b[0] == ',') {
            if (!read(at + 1, 9, b + 1)) {
                return std::nullopt;
            }
            size.width = std::max(size.width, static_cast<double>(Le16(b + 5)));
            size.height = std::max(size.height, static_cast<double>(Le16(b + 7)));
            return size;
        }
        if (b[0] != '!') {
            return std::nullopt;
        }
        // An extension: its label, then blocks of data up to an empty one.
        at += 2;
        // Data blocks advance n as well, so they use up the outer limit and the two loops cannot
        // multiply their counts.
        for (int k = 0; k < MAX_BLOCKS; ++k, ++n) {
            if (!read(at, 1, b)) {
                return std::nullopt;
            }
            // Steps over the length byte and its data before the test, so the walk stands on the
            // next block after the empty one too.
            at += 1 + b[0];
            if (b[0] == 0) {
                break;
            }
        }
    }
    return std::nullopt;
}

// The header's own length, at byte 14, tells which layout follows: 12 means the old one with
// 16-bit sides, while 16 or more has 32-bit sides at 18 and 22.
std::optional<PictureFile::Size> BmpSize(const ReadAt& read)
{
    unsigned char b[26];
    if (!read(0, sizeof b, b)) {
        return std::nullopt;
    }
    const std::uint32_t header = Le32(b + 14);
    if (header == 12) {
        return PictureFile::Size{static_cast<double>(Le16(b + 18)), static_cast<double>(Le16(b + 20))};
    }
    if (header < 16) {
        return std::nullopt;
    }
    // A negative height is drawn top down; a negative width is no picture.
    const auto width = static_cast<std::int32_t>(Le32(b + 18));
    // A stored height of -600 comes out as 600. Widening to double before taking the absolute
    // value keeps the lowest 32-bit integer from overflowing.
    const auto height = static_cast<std::int32_t>(Le32(b + 22));
    return PictureFile::Size{static_cast<double>(width), std::fabs(static_cast<double>(height))};
}

// Handles the three forms of a first chunk: lossy, lossless and extended. All need 30 bytes to be
// present, or no size is given.
std::optional<PictureFile::Size> WebpSize(const ReadAt& read)
{
    unsigned char b[30];
    if (!read(0, sizeof b, b)) {
        return std::nullopt;
    }
    // The lossy form has a fixed start code before its sides. Each side uses 14 bits; the mask
    // drops the two scaling bits above them.
    if (std::memcmp(b + 12, "VP8 ", 4) == 0 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
        return PictureFile::Size{
            static_cast<double>(Le16(b + 26) & 0x3FFF), static_cast<double>(Le16(b + 28) & 0x3FFF)};
    }
    if (std::memcmp(b + 12, "VP8L", 4) == 0 && b[20] == 0x2F) {
        // Both sides are packed in one number, 14 bits each and stored less one: a low part of 799
        // means a width of 800.
        const std::uint32_t bits = Le32(b + 21);
        return PictureFile::Size{
            static_cast<double>((bits & 0x3FFF) + 1), static_cast<double>(((bits >> 14) & 0x3FFF) + 1)};
    }
    if (std::memcmp(b + 12, "VP8X", 4) == 0) {
        // A side here is 24 bits, low byte first, also stored less one: 7F 07 00 is 1919, so 1920.
        const auto side = [&](int at) { return static_cast<double>((Le16(b + at) | (unsigned(b[at + 2]) << 16)) + 1); };
        return PictureFile::Size{side(24), side(27)};
    }
    return std::nullopt;
}

// What the picture's header says its size is, checked against the picture limits;
// throws std::runtime_error naming the file when it says nothing or too much.
PictureFile::Pixels CheckDeclaredSize(Kind kind, const ReadAt& read, const std::filesystem::path& path)
{
    std::optional<PictureFile::Size> size;
    switch (kind) {
    case Kind::Png: {
        // In a PNG the signature, the first chunk's length and name, and both sides fill exactly
        // 24 bytes.
        std::string head(24, '\0');
        if (read(0, head.size(), reinterpret_cast<unsigned char*>(head.data()))) {
            size = PictureFile::PngSize(head, path);
        }
        break;
    }
    case Kind::Jpeg: size = JpegSize(read); break;
    case Kind::Gif: size = GifSize(read); break;
    case Kind::Bmp: size = BmpSize(read); break;
    case Kind::Webp: size = WebpSize(read); break;
    case Kind::None: break;
    }
    if (!size) {
        throw std::runtime_error("Could not load image " + path.string() + ": its header declares no size");
    }
    return PictureFile::CheckSize(*size, path);
}

// The returned reader keeps a view, not a copy, so the bytes must outlive it.
ReadAt FromMemory(std::string_view bytes)
{
    return [bytes](std::uint64_t at, std::size_t count, unsigned char* out) {
        // The offset is tested first, so the subtraction cannot wrap round to a huge number.
        if (at > bytes.size() || count > bytes.size() - at) {
            return false;
        }
        std::memcpy(out, bytes.data() + at, count);
        return true;
    };
}

// Calls the decoder of the given kind directly, without detection by SDL_image. The stream stays
// open and is the caller's to close.
SDL_Surface* DecodeAs(Kind kind, SDL_RWops* rw)
{
    switch (kind) {
    case Kind::Png: return IMG_LoadPNG_RW(rw);
    case Kind::Jpeg: return IMG_LoadJPG_RW(rw);
    case Kind::Gif: return IMG_LoadGIF_RW(rw);
    case Kind::Bmp: return IMG_LoadBMP_RW(rw);
    case Kind::Webp: return IMG_LoadWEBP_RW(rw);
    case Kind::None: break;
    }
    return nullptr;
}

// An SDL stream that appends what is written to a string.
std::size_t AppendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count)
{
    // EncodePng stores the target string's address here. Returning the full count tells the writer
    // that everything was taken.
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
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (kind == Kind::None || ec || fileSize > PictureFile::MAX_FILE_BYTES) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const ReadAt read = [&in](std::uint64_t at, std::size_t count, unsigned char* out) {
        // A read past the end leaves the stream failed, and later reads would then fail too
        // without this reset.
        in.clear();
        return static_cast<bool>(in.seekg(static_cast<std::streamoff>(at))
                                     .read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
    };
    char head[12] = {};
    if (!read(0, sizeof head, reinterpret_cast<unsigned char*>(head)) ||
        FromBytes(std::string_view(head, sizeof head)) != kind) {
        return false;
    }
    // Only what the decoder will take is listed: its header, not just its name.
    try {
        // The returned size is not needed; only whether the check throws matters.
        CheckDeclaredSize(kind, read, path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

Pixels ImageFiles::Load(const std::filesystem::path& path, int maxSide)
{
    const Kind kind = FromExtension(path);
    if (kind == Kind::None) {
        return {};
    }
    try {
        SdlRuntime::EnsureImage();
        const std::string bytes = Resources::ReadFile(path, PictureFile::MAX_FILE_BYTES);
        if (FromBytes(bytes) != kind) {
            throw std::runtime_error("Could not load image " + path.string() + ": its bytes are not of its type");
        }
        const auto declared = CheckDeclaredSize(kind, FromMemory(bytes), path);
        // The stream reads straight from `bytes` without copying, so the string has to live until
        // the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
            throw std::runtime_error("Could not open image " + path.string() + ": " + SDL_GetError());
        }
        SDL_Surface* surface = DecodeAs(kind, rw);
        SDL_RWclose(rw);
        // The limits were checked on the declared size only, so a bigger result is refused. A null
        // surface passes on to the Take test below.
        if (surface && (surface->w > declared.width || surface->h > declared.height)) {
            SDL_FreeSurface(surface);
            throw std::runtime_error("Could not load image " + path.string() + ": it is larger than it declares");
        }
        Pixels pixels;
        if (!SurfacePixels::Take(surface, pixels) || pixels.IsEmpty()) {
            throw std::runtime_error("Could not load image " + path.string() + ": " + IMG_GetError());
        }
        return ScaleToFit(pixels, maxSide);
    } catch (const std::exception& e) {
        Log::Warning(std::string("A picture does not decode: ") + e.what());
        return {};
    }
}

std::string ImageFiles::EncodePng(const Pixels& pixels)
{
    if (pixels.IsEmpty()) {
        throw std::runtime_error("An empty picture cannot be encoded");
    }
    SdlRuntime::EnsureImage();
    // The surface borrows the pixels rather than copying them, so they must outlive it. Rows are
    // tightly packed at 4 bytes a pixel: a width of 100 makes a pitch of 400.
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
    // The stream can only be appended to: size and seek report failure, and read gives nothing.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    // Frees the stream object alone; the string it fills belongs to EncodePng.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    rw->hidden.unknown.data1 = &out;
    // The final 1 makes SDL_image close the stream, so closing it again here would free it twice.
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
    // A very thin picture keeps at least one pixel: 2000 by 1 fitted to 100 has k = 0.05, and the
    // height would round to 0.
    const int tw = std::max(1, static_cast<int>(std::lround(w * k)));
    const int th = std::max(1, static_cast<int>(std::lround(h * k)));
    Pixels out(tw, th);
    // Each target pixel averages the source pixels it covers, weighted by alpha so
    // transparent edges keep their colour.
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = static_cast<int>(static_cast<long long>(ty) * h / th);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * h / th));
        for (int tx = 0; tx < tw; ++tx) {
            // Neighbouring spans share their boundary, so each source column counts once: 5
            // columns reduced to 2 are split into 0 to 1 and 2 to 4.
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
            // Colour is divided by the summed alpha, but alpha by the pixel count. One opaque red
            // and one clear pixel give full red at alpha 128. With no alpha at all the pixel stays
            // clear, which avoids dividing by zero.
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
