#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/BackgroundQueue.h"
#include "platform/render/EdgeSmoothing.h"
#include "platform/render/Font.h"
#include "platform/render/RenderDeviceImpl.h"
#include "platform/render/SoftwareRaster.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureImpl.h"

namespace {

SDL_Color ToSdl(const Color& c)
{
    Color32 b = c.ToColor32();
    return {b.r, b.g, b.b, b.a};
}

// The four corners of a rectangle turned about its pivot, clockwise from the top-left.
std::array<Vector2, 4> Corners(const RectF& rect, float rotation, Vector2 pivot)
{
    Vector2 origin{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    std::array<Vector2, 4> corners{Vector2{rect.x, rect.y}, Vector2{rect.Right(), rect.y},
        Vector2{rect.Right(), rect.Bottom()}, Vector2{rect.x, rect.Bottom()}};
    float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    for (Vector2& p : corners) {
        Vector2 d = p - origin;
        p = {origin.x + d.x * c - d.y * s, origin.y + d.x * s + d.y * c};
    }
    return corners;
}

// The texels that uv (0..1 from the top-left) covers, whole pixels.
SDL_Rect SourceRect(const Texture& texture, const RectF& uv)
{
    int tw = texture.Width(), th = texture.Height();
    int left = static_cast<int>(std::lround(std::clamp(uv.x, 0.0f, 1.0f) * tw));
    int top = static_cast<int>(std::lround(std::clamp(uv.y, 0.0f, 1.0f) * th));
    int right = static_cast<int>(std::lround(std::clamp(uv.Right(), 0.0f, 1.0f) * tw));
    int bottom = static_cast<int>(std::lround(std::clamp(uv.Bottom(), 0.0f, 1.0f) * th));
    return {left, top, right - left, bottom - top};
}

// A picture copy; flip is a mask of SDL_RendererFlip. The picture is uploaded only when
// the renderer draws it.
void Copy(RenderDevice::Impl& impl, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
    const Color& tint, int flip = 0)
{
    // The software renderer fits a scaled copy to the clip in whole texels, which shifts the
    // picture or drops it where the clip cuts through a texel.
    bool scaled = dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h);
    if (impl.RastersTextures() && scaled && impl.ClipCuts(dst.x, dst.y, dst.w, dst.h)) {
        float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
        float u0 = src.x / tw, u1 = (src.x + src.w) / tw, v0 = src.y / th, v1 = (src.y + src.h) / th;
        if (flip & SDL_FLIP_HORIZONTAL) {
            std::swap(u0, u1);
        }
        if (flip & SDL_FLIP_VERTICAL) {
            std::swap(v0, v1);
        }
        Color32 c = tint.ToColor32();
        const Vertex v[4] = {{{dst.x, dst.y}, c, {u0, v0}}, {{dst.x + dst.w, dst.y}, c, {u1, v0}},
            {{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}}, {{dst.x, dst.y + dst.h}, c, {u0, v1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        impl.Raster(&texture.GetPixels(), v, indices);
        return;
    }
    // A part of a picture with no see-through texel, drawn untinted in alpha, covers what
    // lies under it: copying it is the same picture at a third of the blend's cost.
    const Color32 mod = tint.ToColor32();
    const bool opaque = mod.a == 255 && texture.GetImpl()->IsOpaque(src.x, src.y, src.w, src.h);
    // A tinted picture (a label's run) is blended by the renderer through its plain
    // per-pixel blit; the same sums done here skip its see-through texels and the upload.
    if (!opaque && !scaled && flip == 0 && (mod.r & mod.g & mod.b) != 255) {
        if (SDL_Surface* target = impl.BlendTarget()) {
            impl.BlendPicture(*target, texture.GetPixels(), src, dst, mod);
            return;
        }
    }
    SDL_Texture* t = impl.Prepare(texture, tint);
    if (!t) {
        return;
    }
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == 0) {
        SDL_RenderCopyF(impl.renderer, t, &src, &dst);
    } else {
        SDL_RenderCopyExF(impl.renderer, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

// Whether a texture has pixels to draw; one without draws as a plain rectangle.
bool HasPixels(const Texture& texture) { return texture.GetImpl() && !texture.GetPixels().IsEmpty(); }

void Execute(RenderDevice& device, const DrawCommand& c)
{
    using Kind = DrawCommand::Kind;
    switch (c.kind) {
    case Kind::Clear: device.BeginFrame(c.color); break;
    case Kind::PushClip: device.PushClip(c.rect); break;
    case Kind::PopClip: device.PopClip(); break;
    case Kind::Picture: device.DrawTexture(c.texture, c.rect, c.color, c.number, c.pivot, c.uv); break;
    case Kind::Quad: device.DrawQuad(c.texture, c.corners, c.color, c.uv); break;
    case Kind::Sliced: device.DrawSliced(c.texture, c.rect, c.border, c.color, c.number, c.flag); break;
    case Kind::Geometry:
        // Its indices were checked and its flat triangles dropped when it was kept.
        if (!device.GetImpl().ClippedAway()) {
            device.GetImpl().DrawMesh(c.texture, c.vertices, c.indices, c.flag);
        }
        break;
    }
}

// Whether a step fills the whole target (the size its frame's clear gives) with one colour.
bool CoversTarget(const DrawCommand& step, const DrawCommand& clear)
{
    // Filled rectangles start and end on whole pixels by truncation.
    const RectF& r = step.rect;
    return step.kind == DrawCommand::Kind::Picture && !step.texture && step.number == 0 && static_cast<int>(r.x) <= 0 &&
        static_cast<int>(r.y) <= 0 && static_cast<int>(r.x) + static_cast<int>(r.width) >= clear.rect.width &&
        static_cast<int>(r.y) + static_cast<int>(r.height) >= clear.rect.height;
}

// Whether a step covers the whole target with one opaque colour, so that clearing it first
// changes no pixel.
bool CoversOpaquely(const DrawCommand& step, const DrawCommand& clear)
{
    return CoversTarget(step, clear) && step.color.ToColor32().a == 255;
}

// A dimmed layer over everything before it, as under a popup: what lies beneath tends to
// stay while the layer above changes.
bool IsBackdrop(const DrawCommand& step, const DrawCommand& clear)
{
    return CoversTarget(step, clear) && step.color.ToColor32().a < 255;
}

// The pixel a clear would leave everywhere, when the layer after it covers the whole
// target translucently and is blended by hand: it then reads that pixel, not the target.
std::optional<std::uint32_t> ClearedPixel(
    const RenderDevice::Impl& impl, const DrawCommand& clear, const DrawCommand& layer)
{
    if (!IsBackdrop(layer, clear)) {
        return std::nullopt;
    }
    const SDL_Surface* target = impl.BlendTarget();
    if (!target || target->w != static_cast<int>(clear.rect.width) ||
        target->h != static_cast<int>(clear.rect.height)) {
        return std::nullopt;
    }
    // As the software renderer's clear maps its colour.
    const SDL_Color c = ToSdl(clear.color);
    return SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a);
}

bool StartsWith(const std::vector<DrawCommand>& steps, const std::vector<DrawCommand>& prefix)
{
    return prefix.size() <= steps.size() && std::equal(prefix.begin(), prefix.end(), steps.begin());
}

// How many first steps two lists of steps have in common.
std::size_t CommonSteps(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b)
{
    const std::size_t most = std::min(a.size(), b.size());
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(most), b.begin()).first - a.begin());
}

// How many of the frame's first steps the target can be given without drawing them: all
// of the picture it holds when the frame only adds steps after it, or those under a
// backdrop whose picture was kept. The target then shows them, with their clips set.
std::size_t SkipDrawn(RenderDevice& device, bool startsWithHeld)
{
    RenderDevice::Impl& impl = device.GetImpl();
    std::size_t drawn = 0;
    if (startsWithHeld) {
        drawn = impl.held.size();
    } else if (!impl.under.empty() && StartsWith(impl.frame, impl.under)) {
        impl.RestoreUnder();
        drawn = impl.under.size();
    }
    for (std::size_t i = 0; i < drawn; ++i) {
        const auto kind = impl.frame[i].kind;
        if (kind == DrawCommand::Kind::PushClip || kind == DrawCommand::Kind::PopClip) {
            Execute(device, impl.frame[i]);
        }
    }
    return drawn;
}

// Draws the frame's steps that are not on the target yet. When none is and the target
// holds the picture of the same steps, that picture stands.
void Flush(RenderDevice& device)
{
    RenderDevice::Impl& impl = device.GetImpl();
    // One walk over the held steps tells both whether the frame is the held picture and
    // whether it only adds steps after it.
    bool startsWithHeld = false;
    if (impl.drawnUpTo == 0 && impl.holds) {
        startsWithHeld = CommonSteps(impl.frame, impl.held) == impl.held.size();
        if (startsWithHeld && impl.frame.size() == impl.held.size()) {
            impl.drawnUpTo = impl.frame.size();
        }
    }
    if (impl.drawnUpTo == impl.frame.size()) {
        return;
    }
    impl.EndLoans();
    std::swap(impl.clips, impl.drawClips);
    impl.replaying = true;
    try {
        if (impl.drawnUpTo == 0) {
            impl.drawnUpTo = SkipDrawn(device, startsWithHeld);
        }
        impl.holds = false;
        impl.drewThisFrame = true;
        std::optional<std::uint32_t> under;
        for (; impl.drawnUpTo < impl.frame.size(); ++impl.drawnUpTo) {
            const DrawCommand& step = impl.frame[impl.drawnUpTo];
            const std::size_t next = impl.drawnUpTo + 1;
            // A screen's own background covers the clear. Fading in, it blends over the
            // clear alone: every pixel it gives comes from the cleared one, never drawn.
            if (step.kind == DrawCommand::Kind::Clear && next < impl.frame.size() &&
                (CoversOpaquely(impl.frame[next], step) || (under = ClearedPixel(impl, step, impl.frame[next])))) {
                impl.clips.clear();
                impl.ApplyClip();
                continue;
            }
            if (impl.drawnUpTo > 1 && IsBackdrop(step, impl.frame[0])) {
                impl.KeepUnder(impl.drawnUpTo);
            }
            impl.clearedPixel = under;
            under.reset();
            Execute(device, step);
            impl.clearedPixel.reset();
        }
    } catch (...) {
        impl.clearedPixel.reset();
        impl.replaying = false;
        std::swap(impl.clips, impl.drawClips);
        throw;
    }
    impl.replaying = false;
    std::swap(impl.clips, impl.drawClips);
}

} // namespace

bool RenderDevice::Impl::Defer(DrawCommand& command)
{
    if (replaying) {
        return false;
    }
    if (!open) {
        // Drawn at once, outside any frame: the target no longer holds a kept picture.
        holds = false;
        EndLoans();
        return false;
    }
    if (command.texture) {
        command.version = command.texture.GetImpl()->version;
    }
    frame.push_back(std::move(command));
    return true;
}

void RenderDevice::Impl::CloseOpenFrame()
{
    open = false;
    if (drawnUpTo == 0) {
        return;
    }
    frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(drawnUpTo), frame.end());
    std::swap(held, frame);
    holds = true;
}

void RenderDevice::Impl::Recycle(std::vector<DrawCommand>& steps)
{
    for (DrawCommand& step : steps) {
        if (step.kind == DrawCommand::Kind::Geometry) {
            Recycle(std::move(step.vertices), std::move(step.indices));
        }
    }
    steps.clear();
}

void RenderDevice::Impl::Recycle(std::vector<Vertex>&& vertices, std::vector<int>&& indices)
{
    // Bounded, so that one frame of many meshes does not hold their room for good.
    constexpr std::size_t MOST_SPARE = 4096;
    if (vertices.capacity() > 0 && spareVertices.size() < MOST_SPARE) {
        spareVertices.push_back(std::move(vertices));
    }
    if (indices.capacity() > 0 && spareIndices.size() < MOST_SPARE) {
        spareIndices.push_back(std::move(indices));
    }
}

namespace {

template <typename T>
std::vector<T> TakeSpare(std::vector<std::vector<T>>& spare)
{
    if (spare.empty()) {
        return {};
    }
    std::vector<T> room = std::move(spare.back());
    spare.pop_back();
    room.clear();
    return room;
}

} // namespace

std::vector<Vertex> RenderDevice::Impl::TakeVertices() { return TakeSpare(spareVertices); }

std::vector<int> RenderDevice::Impl::TakeIndices() { return TakeSpare(spareIndices); }

RenderDevice::Impl::Impl(SDL_Renderer* r, SDL_Surface* s)
    : renderer(r), surface(s), serial(Texture::Impl::RegisterDevice())
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

RenderDevice::Impl::~Impl()
{
    EndLoans();
    Texture::Impl::UnregisterDevice(serial);
    SDL_DestroyRenderer(renderer);
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

SDL_Texture* RenderDevice::Impl::Prepare(const Texture& texture, const Color& tint)
{
    Texture::Impl* impl = texture.GetImpl();
    if (!impl) {
        return nullptr;
    }
    SDL_Texture* t = impl->UploadFor(renderer, serial);
    if (!t) {
        return nullptr;
    }
    Color32 c = tint.ToColor32();
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    return t;
}

bool RenderDevice::Impl::ClippedAway() const
{
    if (clips.empty()) {
        return false;
    }
    // A clip thinner than half a pixel covers no whole pixel, and the renderer cannot be given it.
    SDL_Rect c = ClipPixels();
    return c.w <= 0 || c.h <= 0;
}

SDL_Rect RenderDevice::Impl::ClipPixels() const
{
    const RectF& c = clips.back();
    int left = static_cast<int>(std::lround(c.x));
    int top = static_cast<int>(std::lround(c.y));
    return {
        left, top, static_cast<int>(std::lround(c.Right())) - left, static_cast<int>(std::lround(c.Bottom())) - top};
}

bool RenderDevice::Impl::ClipCuts(float x, float y, float width, float height) const
{
    if (clips.empty()) {
        return false;
    }
    SDL_Rect c = ClipPixels();
    return x < c.x || y < c.y || x + width > c.x + c.w || y + height > c.y + c.h;
}

bool RenderDevice::Impl::RastersTextures() const
{
    return surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

SDL_Surface* RenderDevice::Impl::BlendTarget() const
{
    if (surface) {
        return RastersTextures() ? surface : nullptr;
    }
    // A window drawn by the software renderer draws straight onto the window's pixels.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        SDL_GetRenderTarget(renderer)) {
        return nullptr;
    }
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    const Uint32 format = pixels ? pixels->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ? pixels : nullptr;
}

void RenderDevice::Impl::Raster(const Pixels* texture, std::span<const Vertex> vertices, std::span<const int> indices)
{
    // What the renderer has queued lies under these triangles.
    SDL_RenderFlush(renderer);
    SoftwareRaster::Target target;
    target.right = surface->w;
    target.bottom = surface->h;
    if (!clips.empty()) {
        SDL_Rect c = ClipPixels();
        target.left = std::max(0, c.x);
        target.top = std::max(0, c.y);
        target.right = std::min(surface->w, c.x + c.w);
        target.bottom = std::min(surface->h, c.y + c.h);
    }
    bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        return;
    }
    target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    target.pitch = surface->pitch / 4;
    if (texture) {
        SoftwareRaster::DrawTriangles(target, *texture, vertices, indices);
    } else {
        SoftwareRaster::FillTriangles(target, vertices, indices);
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
}

void RenderDevice::Impl::ClipToTarget(const SDL_Surface& target, int& left, int& top, int& right, int& bottom) const
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.w);
    bottom = std::min(bottom, target.h);
    if (!clips.empty()) {
        const SDL_Rect clip = ClipPixels();
        left = std::max(left, clip.x);
        top = std::max(top, clip.y);
        right = std::min(right, clip.x + clip.w);
        bottom = std::min(bottom, clip.y + clip.h);
    }
}

namespace {

// At -O2 GCC vectorises only loops that need no remainder; a full-window fill is worth
// one. SDL's own fill streams past the cache, which costs three times as much on a
// picture the next steps draw over again.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void FillPixels(SDL_Surface& target, int left, int top, int right, int bottom, std::uint32_t pixel)
{
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        for (int x = left; x < right; ++x) {
            row[x] = pixel;
        }
    }
}

} // namespace

void RenderDevice::Impl::Fill(SDL_Surface& target, const SDL_Color& c)
{
    SDL_RenderFlush(renderer);
    const bool locked = SDL_MUSTLOCK(&target);
    if (locked && SDL_LockSurface(&target) != 0) {
        return;
    }
    // As the software renderer's clear maps its colour.
    FillPixels(target, 0, 0, target.w, target.h, SDL_MapRGBA(target.format, c.r, c.g, c.b, c.a));
    if (locked) {
        SDL_UnlockSurface(&target);
    }
}

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void RenderDevice::Impl::BlendRect(SDL_Surface& target, const RectF& rect, const SDL_Color& c)
{
    // The software renderer's own fill, whole pixels by truncation and its rounding, done
    // a row at a time: its own goes pixel by pixel through a call each.
    SDL_RenderFlush(renderer);
    int left = static_cast<int>(rect.x), top = static_cast<int>(rect.y);
    int right = left + std::max(static_cast<int>(rect.width), 1);
    int bottom = top + std::max(static_cast<int>(rect.height), 1);
    ClipToTarget(target, left, top, right, bottom);
    if (left >= right || top >= bottom) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(&target);
    if (locked && SDL_LockSurface(&target) != 0) {
        return;
    }
    const std::uint32_t a = c.a, keep = 255 - a;
    const std::uint32_t r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    // Each channel becomes keep * v / 255 (rounded down) plus the colour's share. Two
    // channels go at once, one in each 16-bit half, where keep * v <= 255 * 255 leaves no
    // carry between them, and (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
    constexpr std::uint32_t LOW_BYTES = 0x00FF00FF, ONES = 0x00010001;
    const std::uint32_t addRb = r << 16 | b, addAg = a << 16 | g;
    // Without an alpha channel the renderer writes the top byte as zero.
    const std::uint32_t written = target.format->Amask ? 0xFFFFFFFF : 0x00FFFFFF;
    const auto keptOf = [keep](std::uint32_t pair) {
        const std::uint32_t x = pair * keep;
        return ((x + ONES + ((x >> 8) & LOW_BYTES)) >> 8) & LOW_BYTES;
    };
    const auto blend = [&](std::uint32_t p) {
        return ((keptOf((p >> 8) & LOW_BYTES) + addAg) << 8 | (keptOf(p & LOW_BYTES) + addRb)) & written;
    };
    if (clearedPixel || a == 255) {
        // Over the clear alone, or opaque, every pixel comes out alike: a fill.
        FillPixels(target, left, top, right, bottom, blend(clearedPixel.value_or(0)));
    } else {
        const auto rowAt = [&target](int y) {
            return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch);
        };
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = rowAt(y);
            for (int x = left; x < right; ++x) {
                row[x] = blend(row[x]);
            }
        }
    }
    if (locked) {
        SDL_UnlockSurface(&target);
    }
}

namespace {

#if defined(__SSE2__)
// Two texels at a time of BlendPicture's sums, each channel in a 16-bit lane, where every
// product of two bytes fits; gives how many texels it did, an even number.
int BlendPairs(const std::uint8_t* from, std::uint32_t* to, int count, Color32 mod, bool alpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i tint = _mm_setr_epi16(mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b, mod.a);
    // The alpha lane takes 255 before the colour is weighted, and so comes out as the alpha.
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i written = alpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00FFFFFF);
    const auto div255 = [one](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    int done = 0;
    for (; done + 2 <= count; done += 2, from += 8) {
        __m128i texels = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), zero);
        texels = div255(_mm_mullo_epi16(texels, tint));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, 0xFF), 0xFF);
        texels = _mm_or_si128(_mm_and_si128(texels, colourLanes), alphaLane);
        // Red and blue change places: the target keeps blue in its lowest byte.
        texels = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        texels = div255(_mm_mullo_epi16(texels, a));
        __m128i* at = reinterpret_cast<__m128i*>(to + done);
        const __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero);
        const __m128i kept = div255(_mm_mullo_epi16(under, _mm_sub_epi16(full, a)));
        const __m128i out = _mm_packus_epi16(_mm_add_epi16(texels, kept), zero);
        _mm_storel_epi64(at, _mm_and_si128(out, written));
    }
    return done;
}
#else
int BlendPairs(const std::uint8_t*, std::uint32_t*, int, Color32, bool) { return 0; }
#endif

} // namespace

void RenderDevice::Impl::BlendPicture(
    SDL_Surface& target, const Pixels& picture, const SDL_Rect& src, const SDL_FRect& dst, Color32 mod)
{
    SDL_RenderFlush(renderer);
    // Placed and clipped as the renderer's blit does: the target's rectangle by truncation,
    // cut to the picture, then to the clip within the target.
    int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    int sx = src.x, sy = src.y, w = src.w, h = src.h;
    if (sx < 0) {
        w += sx;
        x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        y -= sy;
        sy = 0;
    }
    w = std::min(w, picture.Width() - sx);
    h = std::min(h, picture.Height() - sy);
    int left = x, top = y, right = x + w, bottom = y + h;
    ClipToTarget(target, left, top, right, bottom);
    sx += left - x;
    sy += top - y;
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(&target);
    if (locked && SDL_LockSurface(&target) != 0) {
        return;
    }
    // (v + 1 + (v >> 8)) >> 8 is v / 255 for every product of two bytes.
    const auto div255 = [](std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };
    const bool alpha = target.format->Amask != 0;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* from =
            picture.Data() + (static_cast<std::size_t>(sy + row) * picture.Width() + static_cast<std::size_t>(sx)) * 4;
        std::uint32_t* to =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + (y + row) * target.pitch) + x;
        const int paired = BlendPairs(from, to, w, mod, alpha);
        from += static_cast<std::ptrdiff_t>(paired) * 4;
        for (int i = paired; i < w; ++i, from += 4) {
            // The texel tinted, then its colour weighted by its alpha, over what lies under
            // it; a see-through texel leaves it as it is.
            const std::uint32_t a = div255(from[3] * std::uint32_t{mod.a});
            if (a == 0) {
                continue;
            }
            const std::uint32_t p = to[i];
            std::uint32_t r = div255(from[0] * std::uint32_t{mod.r});
            std::uint32_t g = div255(from[1] * std::uint32_t{mod.g});
            std::uint32_t b = div255(from[2] * std::uint32_t{mod.b});
            if (a < 255) {
                r = div255(r * a);
                g = div255(g * a);
                b = div255(b * a);
            }
            const std::uint32_t keep = 255 - a;
            std::uint32_t out = (r + div255(keep * (p >> 16 & 0xFF))) << 16 |
                (g + div255(keep * (p >> 8 & 0xFF))) << 8 | (b + div255(keep * (p & 0xFF)));
            if (alpha) {
                out |= (a + div255(keep * (p >> 24))) << 24;
            }
            to[i] = out;
        }
    }
    if (locked) {
        SDL_UnlockSurface(&target);
    }
}

void RenderDevice::Impl::KeepUnder(std::size_t steps)
{
    if (!surface || (under.size() == steps && std::equal(under.begin(), under.end(), frame.begin()))) {
        return;
    }
    under.clear();
    SDL_RenderFlush(renderer);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(surface->pitch) * surface->h;
    if (underPicture.capacity() < size && spare) {
        std::lock_guard lock(spare->mutex);
        if (spare->bytes.size() >= size) {
            underPicture.swap(spare->bytes);
        }
    }
    const auto* from = static_cast<const std::uint8_t*>(surface->pixels);
    underPicture.assign(from, from + size);
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    under.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(steps));
}

void RenderDevice::Impl::PrepareUnder()
{
    const std::size_t size = surface ? static_cast<std::size_t>(surface->pitch) * surface->h : 0;
    if (size == 0 || underPicture.capacity() >= size || spare) {
        return;
    }
    // Its own worker, which nothing waits for: a frame on the virtual clock waits only
    // for work that answers.
    static BackgroundQueue* maker = new BackgroundQueue(1, BackgroundQueue::Answer::Silent);
    spare = std::make_shared<Spare>();
    maker->Post([to = std::weak_ptr<Spare>(spare), size] {
        if (to.expired()) {
            return;
        }
        std::vector<std::uint8_t> bytes(size); // zeroed here, so every page is mapped here
        if (const auto room = to.lock()) {
            std::lock_guard lock(room->mutex);
            room->bytes = std::move(bytes);
        }
    });
}

void RenderDevice::Impl::RestoreUnder()
{
    SDL_RenderFlush(renderer);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        throw std::runtime_error(std::string("Could not draw the frame: ") + SDL_GetError());
    }
    std::copy(underPicture.begin(), underPicture.end(), static_cast<std::uint8_t*>(surface->pixels));
    if (locked) {
        SDL_UnlockSurface(surface);
    }
}

void RenderDevice::Impl::ApplyClip()
{
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect rect = ClipPixels();
    if (rect.w <= 0 || rect.h <= 0) {
        return; // nothing draws; see ClippedAway
    }
    SDL_RenderSetClipRect(renderer, &rect);
}

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height)
{
    if (width <= 0 || height <= 0) {
        throw std::runtime_error(
            "Could not make an off-screen device of " + std::to_string(width) + " x " + std::to_string(height));
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        throw std::runtime_error(std::string("Could not make an off-screen picture: ") + SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("Could not make a software renderer: ") + SDL_GetError());
    }
    return std::make_unique<RenderDevice>(std::make_unique<Impl>(renderer, surface));
}

int RenderDevice::Width() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return w;
}

int RenderDevice::Height() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return h;
}

bool RenderDevice::IsHeadless() const { return _impl->surface != nullptr; }

void RenderDevice::BeginFrame(const Color& clear)
{
    auto& impl = *_impl;
    if (!impl.replaying) {
        if (impl.open) {
            impl.CloseOpenFrame();
        }
        Font::NextFrame();
        impl.shown = false;
        impl.clips.clear();
        impl.drawClips.clear();
        impl.Recycle(impl.frame);
        impl.drawnUpTo = 0;
        impl.drewThisFrame = false;
        impl.open = true;
        // The size is part of the picture: a resized target draws again.
        DrawCommand step(DrawCommand::Kind::Clear);
        step.rect = {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
        step.color = clear;
        impl.Defer(step);
        return;
    }
    impl.clips.clear();
    impl.ApplyClip();
    SDL_Color c = ToSdl(clear);
    if (SDL_Surface* target = impl.BlendTarget()) {
        impl.Fill(*target, c);
        return;
    }
    SDL_SetRenderDrawColor(_impl->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_impl->renderer);
}

int RenderDevice::DrawnFrameCount() const { return _impl->drawnFrames; }

void RenderDevice::Invalidate()
{
    _impl->holds = false;
    _impl->showing = false;
    _impl->under.clear();
}

void RenderDevice::EndFrame()
{
    auto& impl = *_impl;
    const bool open = impl.open;
    // A window that shows this very picture keeps showing it, undrawn; those waiting for
    // the picture then need the kept copy, since the shown one cannot be read.
    if (open && !impl.surface && !impl.drewThisFrame && impl.drawnUpTo == 0 && impl.showing &&
        impl.frame == impl.onScreen && (impl.takers.empty() || impl.keepFrames)) {
        impl.open = false;
        impl.clips.clear();
        impl.shown = true;
        impl.HandOver(&impl.kept);
        return;
    }
    if (open) {
        Flush(*this);
        impl.open = false;
        impl.drawnFrames += impl.drewThisFrame;
    }
    impl.clips.clear();
    impl.ApplyClip();
    if (impl.surface) {
        if (open) {
            std::swap(impl.held, impl.frame);
            impl.holds = true;
        }
        impl.HandOver(nullptr);
        return;
    }
    if (impl.keepFrames) {
        impl.kept = impl.ReadTarget();
    }
    impl.HandOver(impl.keepFrames ? &impl.kept : nullptr);
    SDL_RenderPresent(impl.renderer);
    impl.shown = true;
    // Once shown, the back buffer's content is gone.
    impl.holds = false;
    std::swap(impl.onScreen, impl.frame);
    impl.showing = open;
}

void RenderDevice::KeepFrames(bool keep)
{
    // The next frame is kept even if the window shows it already.
    if (keep && !_impl->keepFrames) {
        _impl->showing = false;
    }
    _impl->keepFrames = keep;
    if (!keep) {
        _impl->kept = Pixels();
    }
}

void RenderDevice::PushClip(const RectF& rect)
{
    RectF clip = _impl->clips.empty() ? rect : _impl->clips.back().Intersect(rect);
    _impl->clips.push_back(clip);
    DrawCommand step(DrawCommand::Kind::PushClip);
    step.rect = rect;
    if (!_impl->Defer(step)) {
        _impl->ApplyClip();
    }
}

void RenderDevice::PopClip()
{
    if (_impl->clips.empty()) {
        return;
    }
    _impl->clips.pop_back();
    DrawCommand step(DrawCommand::Kind::PopClip);
    if (!_impl->Defer(step)) {
        _impl->ApplyClip();
    }
}

std::optional<RectF> RenderDevice::CurrentClip() const
{
    if (_impl->clips.empty()) {
        return std::nullopt;
    }
    return _impl->clips.back();
}

void RenderDevice::DrawRect(const RectF& rect, const Color& color, float rotation, Vector2 pivot)
{
    DrawTexture(Texture(), rect, color, rotation, pivot);
}

void RenderDevice::DrawTexture(
    const Texture& texture, const RectF& rect, const Color& tint, float rotation, Vector2 pivot, const RectF& uv)
{
    if (_impl->ClippedAway() || rect.IsEmpty() || tint.a <= 0) {
        return;
    }
    DrawCommand step(DrawCommand::Kind::Picture);
    step.texture = texture;
    step.rect = rect;
    step.color = tint;
    step.number = rotation;
    step.pivot = pivot;
    step.uv = uv;
    if (_impl->Defer(step)) {
        return;
    }
    if (!HasPixels(texture)) {
        if (rotation == 0) {
            SDL_Color c = ToSdl(tint);
            if (SDL_Surface* target = _impl->BlendTarget()) {
                _impl->BlendRect(*target, rect, c);
                return;
            }
            SDL_SetRenderDrawColor(_impl->renderer, c.r, c.g, c.b, c.a);
            SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
            // An opaque colour gives the same pixels filled as blended, at a third of the cost.
            if (c.a == 255) {
                SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_NONE);
            }
            SDL_RenderFillRectF(_impl->renderer, &r);
            if (c.a == 255) {
                SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_BLEND);
            }
            return;
        }
        DrawQuad(Texture(), Corners(rect, rotation, pivot), tint);
        return;
    }
    SDL_Rect src = SourceRect(texture, uv);
    if (src.w <= 0 || src.h <= 0) {
        return;
    }
    if (rotation == 0) {
        SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
        Copy(*_impl, texture, src, dst, tint);
        return;
    }
    DrawQuad(texture, Corners(rect, rotation, pivot), tint, uv);
}

void RenderDevice::DrawQuad(const Texture& texture, const std::array<Vector2, 4>& c, const Color& tint, const RectF& uv)
{
    if (_impl->ClippedAway() || tint.a <= 0) {
        return;
    }
    DrawCommand step(DrawCommand::Kind::Quad);
    step.texture = texture;
    step.color = tint;
    step.uv = uv;
    step.corners = c;
    if (_impl->Defer(step)) {
        return;
    }
    // Upright rectangles, mirrored or not, take the picture path: it filters smoothly, and
    // the software renderer maps mirrored geometry off by a texel.
    bool axisAligned = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
    if (axisAligned && c[0].x != c[1].x && c[0].y != c[3].y) {
        RectF rect{
            std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::abs(c[1].x - c[0].x), std::abs(c[3].y - c[0].y)};
        int flip = (c[0].x > c[1].x ? SDL_FLIP_HORIZONTAL : 0) | (c[0].y > c[3].y ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0 || !texture) {
            DrawTexture(texture, rect, tint, 0, {}, uv);
            return;
        }
        SDL_Rect src = SourceRect(texture, uv);
        if (!HasPixels(texture) || src.w <= 0 || src.h <= 0) {
            return;
        }
        SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
        Copy(*_impl, texture, src, dst, tint, flip);
        return;
    }
    // Anything else goes through geometry, whose edges are smoothed like shapes.
    Color32 color = tint.ToColor32();
    float u0 = std::clamp(uv.x, 0.0f, 1.0f), u1 = std::clamp(uv.Right(), 0.0f, 1.0f);
    float v0 = std::clamp(uv.y, 0.0f, 1.0f), v1 = std::clamp(uv.Bottom(), 0.0f, 1.0f);
    const Vertex v[4] = {
        {c[0], color, {u0, v0}}, {c[1], color, {u1, v0}}, {c[2], color, {u1, v1}}, {c[3], color, {u0, v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, indices);
}

void RenderDevice::DrawSliced(const Texture& texture, const RectF& rect, const SliceBorder& border, const Color& tint,
    float borderScale, bool fillCenter)
{
    if (_impl->ClippedAway() || rect.IsEmpty() || tint.a <= 0) {
        return;
    }
    DrawCommand step(DrawCommand::Kind::Sliced);
    step.texture = texture;
    step.rect = rect;
    step.color = tint;
    step.number = borderScale;
    step.border = border;
    step.flag = fillCenter;
    if (_impl->Defer(step)) {
        return;
    }
    if (!HasPixels(texture)) {
        if (fillCenter) {
            DrawRect(rect, tint);
        }
        return;
    }
    float tw = static_cast<float>(texture.Width());
    float th = static_cast<float>(texture.Height());
    // Borders past the middle of the picture would turn the stretched parts inside out.
    float bl = std::clamp(border.left, 0.0f, tw), br = std::clamp(border.right, 0.0f, tw - bl);
    float bt = std::clamp(border.top, 0.0f, th), bb = std::clamp(border.bottom, 0.0f, th - bt);

    float l = bl * borderScale, r = br * borderScale, top = bt * borderScale, bot = bb * borderScale;
    if (l + r > rect.width && l + r > 0) {
        float f = rect.width / (l + r);
        l *= f;
        r *= f;
    }
    if (top + bot > rect.height && top + bot > 0) {
        float f = rect.height / (top + bot);
        top *= f;
        bot *= f;
    }
    const float sx[4] = {0, bl, tw - br, tw};
    const float sy[4] = {0, bt, th - bb, th};
    // Parts that meet on whole pixels: from part-pixel edges each part is rounded on its
    // own, and a hairline gap opens between two of them.
    const float dx[4] = {
        std::round(rect.x), std::round(rect.x + l), std::round(rect.Right() - r), std::round(rect.Right())};
    const float dy[4] = {
        std::round(rect.y), std::round(rect.y + top), std::round(rect.Bottom() - bot), std::round(rect.Bottom())};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) {
                continue;
            }
            SDL_Rect src{static_cast<int>(std::lround(sx[col])), static_cast<int>(std::lround(sy[row])), 0, 0};
            src.w = static_cast<int>(std::lround(sx[col + 1])) - src.x;
            src.h = static_cast<int>(std::lround(sy[row + 1])) - src.y;
            SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
                continue;
            }
            Copy(*_impl, texture, src, dst, tint);
        }
    }
}

void RenderDevice::DrawRadial(const Texture& texture, const RectF& rect, float fillAmount, const Color& tint)
{
    if (_impl->ClippedAway() || rect.IsEmpty() || tint.a <= 0 || !(fillAmount > 0)) {
        return;
    }
    if (fillAmount >= 1) {
        DrawTexture(texture, rect, tint);
        return;
    }
    const float pi = std::numbers::pi_v<float>;
    Vector2 c = rect.Center();
    float hw = rect.width / 2, hh = rect.height / 2;
    // Where a ray from the centre, at an angle clockwise from straight up, leaves the rectangle.
    auto edge = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        float t = std::min(
            std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    float end = fillAmount * 2 * pi;
    float a = std::atan2(hw, hh);
    const float cornerAngles[4] = {a, pi - a, pi + a, 2 * pi - a};
    const Vector2 cornerPoints[4] = {
        {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}, {rect.x, rect.y}};

    std::vector<Vector2> outline{edge(0)};
    for (int i = 0; i < 4; ++i) {
        if (cornerAngles[i] < end) {
            outline.push_back(cornerPoints[i]);
        }
    }
    outline.push_back(edge(end));

    Color32 color = tint.ToColor32();
    auto vertex = [&](Vector2 p) {
        return Vertex{p, color, {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height}};
    };
    std::vector<Vertex> vertices{vertex(c)};
    std::vector<int> indices;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        vertices.push_back(vertex(outline[i]));
        if (i > 0) {
            indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        }
    }
    DrawGeometry(texture, vertices, indices);
}

void RenderDevice::DrawGeometry(
    const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices, bool smoothEdges)
{
    if (_impl->ClippedAway() || vertices.empty() || indices.size() < 3) {
        return;
    }
    // A stray index would read past the vertices inside SDL. Triangles without area cover
    // nothing, yet the software renderer may pair one with its neighbour into a rectangle,
    // and the edge smoothing would count their sides as edges. Both in one pass.
    const std::size_t count = indices.size() / 3 * 3;
    const int n = static_cast<int>(vertices.size());
    std::vector<int> triangles = _impl->TakeIndices();
    triangles.resize(count);
    int* out = triangles.data();
    for (std::size_t i = 0; i < count; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        for (const int index : {ia, ib, ic}) {
            if (index < 0 || index >= n) {
                throw std::out_of_range("DrawGeometry: index " + std::to_string(index) + " is outside the " +
                    std::to_string(n) + " vertices");
            }
        }
        const Vector2 a = vertices[ia].position, b = vertices[ib].position, c = vertices[ic].position;
        if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) == 0) {
            continue;
        }
        out[0] = ia;
        out[1] = ib;
        out[2] = ic;
        out += 3;
    }
    triangles.resize(static_cast<std::size_t>(out - triangles.data()));
    if (triangles.empty()) {
        _impl->Recycle({}, std::move(triangles));
        return;
    }
    std::vector<Vertex> mesh = _impl->TakeVertices();
    mesh.assign(vertices.begin(), vertices.end());
    DrawCommand command(DrawCommand::Kind::Geometry);
    command.texture = texture;
    command.flag = smoothEdges;
    command.vertices = std::move(mesh);
    command.indices = std::move(triangles);
    if (_impl->Defer(command)) {
        return;
    }
    _impl->DrawMesh(texture, command.vertices, command.indices, smoothEdges);
    _impl->Recycle(std::move(command.vertices), std::move(command.indices));
}

void RenderDevice::Impl::DrawMesh(
    const Texture& texture, std::span<const Vertex> vertices, std::span<const int> triangles, bool smoothEdges)
{
    if (smoothEdges) {
        std::vector<Vertex> mesh = TakeVertices();
        mesh.assign(vertices.begin(), vertices.end());
        std::vector<int> smoothed = TakeIndices();
        smoothed.assign(triangles.begin(), triangles.end());
        EdgeSmoothing::Apply(mesh, smoothed);
        DrawMesh(texture, mesh, smoothed, false);
        Recycle(std::move(mesh), std::move(smoothed));
        return;
    }
    SDL_Texture* t = Prepare(texture, Color::White());
    // The software renderer takes two textured triangles that form an upright rectangle for a
    // picture copy between the uvs of two opposite corners, and so draws a turned picture
    // upright; its other triangles stretch the first texels of a small picture. Its plain
    // triangles blend pixel by pixel, where ours fill a span of one colour at once.
    if (RastersTextures()) {
        Raster(t ? &texture.GetPixels() : nullptr, vertices, triangles);
        return;
    }
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    std::vector<SDL_Vertex> sdl(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sdl[i] = {{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }
    SDL_RenderGeometry(
        renderer, t, sdl.data(), static_cast<int>(sdl.size()), triangles.data(), static_cast<int>(triangles.size()));
}

void RenderDevice::DrawText(const TextLayout& layout, Vector2 origin, const Color& tint)
{
    if (_impl->ClippedAway() || tint.a <= 0) {
        return;
    }
    Font* font = layout.GetFont();
    if (!font) {
        return;
    }
    // Runs wholly outside what can be drawn are passed over before they are rasterised or
    // looked up, as a long list's labels below the screen are. The margin of a line's
    // height keeps glyphs that reach past their advance.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    RectF visible =
        _impl->clips.empty() ? RectF{0, 0, static_cast<float>(w), static_cast<float>(h)} : _impl->clips.back();
    for (const TextRun& run : layout.Runs()) {
        const float left = origin.x + run.x, top = origin.y + run.y;
        const float margin = run.height;
        if (left - margin > visible.Right() || left + run.width + margin < visible.x ||
            top - margin > visible.Bottom() || top + run.height + margin < visible.y) {
            continue;
        }
        Texture t = font->RenderRun(run.text, run.fontSize, run.style);
        if (!t) {
            continue;
        }
        // Whole pixels keep the glyphs as sharp as they were rasterised.
        RectF rect{std::round(origin.x + run.x), std::round(origin.y + run.y), static_cast<float>(t.Width()),
            static_cast<float>(t.Height())};
        DrawTexture(t, rect, run.color * tint);
    }
}

Pixels RenderDevice::Impl::ReadTarget()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Pixels pixels(w, h);
    if (pixels.IsEmpty()) {
        return pixels;
    }
    // Reading covers the whole target only without a clip.
    SDL_RenderSetClipRect(renderer, nullptr);
    int result = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Data(), pixels.Width() * 4);
    ApplyClip();
    if (result != 0) {
        throw std::runtime_error(std::string("Could not read the frame: ") + SDL_GetError());
    }
    return pixels;
}

FramePicture RenderDevice::Impl::LendTarget()
{
    if (!RastersTextures() || SDL_MUSTLOCK(surface)) {
        return FramePicture::FromPixels(ReadTarget());
    }
    // The surface's own words, read where they lie: the frame pays for neither a copy nor
    // a conversion unless it must draw again before the picture was read.
    SDL_RenderFlush(renderer);
    loans.emplace_back();
    return FramePicture::Lend(surface->pixels, surface->pitch, surface->w, surface->h, loans.back());
}

void RenderDevice::Impl::EndLoans()
{
    for (const auto& loan : loans) {
        FramePicture::Return(loan);
    }
    loans.clear();
}

void RenderDevice::Impl::HandOver(const Pixels* picture)
{
    if (takers.empty()) {
        return;
    }
    auto waiting = std::move(takers);
    takers.clear();
    FramePicture copy;
    try {
        copy = picture ? FramePicture::FromPixels(*picture) : LendTarget();
    } catch (const std::exception&) {
        copy = FramePicture(); // the takers report it
    }
    for (auto& take : waiting) {
        take(copy);
    }
}

void RenderDevice::TakeNextFrame(std::function<void(FramePicture)> take)
{
    _impl->takers.push_back(std::move(take));
    _impl->PrepareUnder();
}

Pixels RenderDevice::ReadPixels() const
{
    if (_impl->open) {
        // Reading does not change the picture, though it draws what the frame has kept.
        Flush(const_cast<RenderDevice&>(*this));
        return _impl->ReadTarget();
    }
    if (!_impl->shown) {
        return _impl->ReadTarget();
    }
    if (_impl->keepFrames && !_impl->kept.IsEmpty()) {
        return _impl->kept;
    }
    throw std::logic_error("The frame was shown already: read it before EndFrame, or keep frames");
}

void RenderDevice::SavePng(const std::filesystem::path& path) const { ReadPixels().SavePng(path); }
