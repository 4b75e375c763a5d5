#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Positions in fixed point, so the two triangles on either side of an edge agree exactly on
// which pixel centres it passes: none is left out or blended twice.
constexpr int SUBPIXEL = 256;
constexpr float MAX_COORDINATE = 1 << 20;

struct Point {
    std::int64_t x, y;
};

std::int64_t Fixed(float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * SUBPIXEL)); }

// Twice the signed area of a, b, p; positive when p is right of a -> b on screen.
std::int64_t EdgeValue(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Division rounding down, for numerators of either sign and a positive divisor.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// Pixel centres exactly on an edge belong to the triangle only on its top or left edges.
bool TopLeft(Point a, Point b) { return (b.y == a.y && b.x > a.x) || b.y < a.y; }

struct Rgba {
    float r, g, b, a;
};

Rgba Sample(const Pixels& texture, float u, float v)
{
    const int w = texture.Width(), h = texture.Height();
    // Texel centres sit at half steps; outside them the edge texels extend.
    float tx = u * w - 0.5f, ty = v * h - 0.5f;
    // Kept in range before the conversions below, which also turns a coordinate that is not a number into the edge.
    tx = tx >= -1 ? std::min(tx, static_cast<float>(w)) : -1;
    ty = ty >= -1 ? std::min(ty, static_cast<float>(h)) : -1;
    // Rounding down by conversion, which is cheaper than floor; both are at least -1 here.
    int fx = static_cast<int>(tx + 1) - 1, fy = static_cast<int>(ty + 1) - 1;
    float ax = tx - fx, ay = ty - fy;
    int x0 = std::clamp(fx, 0, w - 1), x1 = std::clamp(fx + 1, 0, w - 1);
    int y0 = std::clamp(fy, 0, h - 1), y1 = std::clamp(fy + 1, 0, h - 1);
    const std::uint8_t* data = texture.Data();
    auto texel = [&](int x, int y) { return data + (static_cast<std::size_t>(y) * w + x) * 4; };
    const std::uint8_t* p00 = texel(x0, y0);
    const std::uint8_t* p10 = texel(x1, y0);
    const std::uint8_t* p01 = texel(x0, y1);
    const std::uint8_t* p11 = texel(x1, y1);
    float c[4];
    for (int k = 0; k < 4; ++k) {
        float top = p00[k] + (p10[k] - p00[k]) * ax;
        float bottom = p01[k] + (p11[k] - p01[k]) * ax;
        c[k] = top + (bottom - top) * ay;
    }
    return {c[0], c[1], c[2], c[3]};
}

void Blend(std::uint32_t& pixel, const Rgba& src)
{
    // src channels are 0..255; alpha over what is there.
    float a = src.a / 255.0f;
    if (a <= 0) {
        return;
    }
    float keep = 1 - a;
    float dr = static_cast<float>((pixel >> 16) & 0xFF), dg = static_cast<float>((pixel >> 8) & 0xFF);
    float db = static_cast<float>(pixel & 0xFF), da = static_cast<float>(pixel >> 24);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    pixel = byte(src.a + da * keep) << 24 | byte(src.r * a + dr * keep) << 16 | byte(src.g * a + dg * keep) << 8 |
        byte(src.b * a + db * keep);
}

// What Blend makes of each value of a channel under one flat colour, found by Blend
// itself, so that looking it up gives the very bytes: a translucent shape's pixels then
// cost four look-ups in place of the float arithmetic.
class FlatBlend {
public:
    // The table of `colour`, made once and kept among the last few a thread used: the
    // bands of one shape share their colour.
    static const FlatBlend& Of(Color32 colour)
    {
        constexpr std::size_t KEPT = 4;
        thread_local std::array<FlatBlend, KEPT> kept;
        thread_local std::size_t next = 0;
        for (const FlatBlend& table : kept) {
            if (table._made && table._colour == colour) {
                return table;
            }
        }
        FlatBlend& table = kept[next];
        next = (next + 1) % KEPT;
        table.Make(colour);
        return table;
    }

    std::uint32_t Over(std::uint32_t pixel) const
    {
        return _alpha[pixel >> 24] | _red[(pixel >> 16) & 0xFF] | _green[(pixel >> 8) & 0xFF] | _blue[pixel & 0xFF];
    }

private:
    void Make(Color32 colour)
    {
        const Rgba flat{static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b),
            static_cast<float>(colour.a)};
        for (std::uint32_t v = 0; v < 256; ++v) {
            // Each channel of the result depends on the same channel alone.
            std::uint32_t pixel = v * 0x01010101u;
            Blend(pixel, flat);
            _alpha[v] = pixel & 0xFF000000u;
            _red[v] = pixel & 0x00FF0000u;
            _green[v] = pixel & 0x0000FF00u;
            _blue[v] = pixel & 0x000000FFu;
        }
        _colour = colour;
        _made = true;
    }

    Color32 _colour{};
    bool _made = false;
    std::array<std::uint32_t, 256> _alpha{}, _red{}, _green{}, _blue{};
};

// A run of one opaque colour. At -O2 GCC vectorises only loops that need no remainder,
// and an opaque shape's spans are most of what a popup fills.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void FillRun(std::uint32_t* __restrict run, std::int64_t count, std::uint32_t colour)
{
    for (std::int64_t x = 0; x < count; ++x) {
        run[x] = colour;
    }
}

// One triangle's pixels, row by row: `span(row, first, last, e, step, inverse, v)` gets the
// run of pixel centres inside on each row, with the edge values at its first pixel.
template <typename Span>
void ForEachSpan(const SoftwareRaster::Target& target, const Vertex* corners[3], Span&& span)
{
    const Vertex* v[3] = {corners[0], corners[1], corners[2]};
    // Far beyond any screen the fixed-point products would overflow.
    for (const Vertex* corner : v) {
        if (!(std::abs(corner->position.x) < MAX_COORDINATE && std::abs(corner->position.y) < MAX_COORDINATE)) {
            return;
        }
    }
    Point p[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = {Fixed(v[k]->position.x), Fixed(v[k]->position.y)};
    }
    std::int64_t area = EdgeValue(p[0], p[1], p[2]);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    auto floorPixel = [](std::int64_t f) { return static_cast<int>(FloorDiv(f, SUBPIXEL)); };
    int left = std::max(target.left, floorPixel(std::min({p[0].x, p[1].x, p[2].x})));
    int right = std::min(target.right, floorPixel(std::max({p[0].x, p[1].x, p[2].x})) + 1);
    int top = std::max(target.top, floorPixel(std::min({p[0].y, p[1].y, p[2].y})));
    int bottom = std::min(target.bottom, floorPixel(std::max({p[0].y, p[1].y, p[2].y})) + 1);
    // A centre is inside when every edge value reaches its threshold: 0 on owned edges, 1 elsewhere.
    const Point from[3] = {p[1], p[2], p[0]}, to[3] = {p[2], p[0], p[1]};
    const Point start{static_cast<std::int64_t>(left) * SUBPIXEL + SUBPIXEL / 2,
        static_cast<std::int64_t>(top) * SUBPIXEL + SUBPIXEL / 2};
    const std::int64_t widest = right - left - 1;
    // Each edge bounds a row's run where its value, less the threshold, divided by its
    // step along the row, changes sign. The quotient and remainder of that division are
    // carried from row to row, as the value grows by the same amount each row, so no row
    // divides.
    std::int64_t step[3], e[3], rowStep[3], divisor[3], quotient[3], remainder[3], rowQuotient[3], rowRemainder[3];
    for (int k = 0; k < 3; ++k) {
        const std::int64_t threshold = TopLeft(from[k], to[k]) ? 0 : 1;
        step[k] = -(to[k].y - from[k].y) * SUBPIXEL;
        rowStep[k] = (to[k].x - from[k].x) * SUBPIXEL;
        e[k] = EdgeValue(from[k], to[k], start);
        divisor[k] = step[k] != 0 ? std::abs(step[k]) : 1;
        // With no step the quotient only tells whether the whole row is inside.
        const std::int64_t n = e[k] - threshold;
        quotient[k] = step[k] != 0 ? FloorDiv(n, divisor[k]) : (n < 0 ? -1 : 0);
        remainder[k] = step[k] != 0 ? n - quotient[k] * divisor[k] : n;
        rowQuotient[k] = step[k] != 0 ? FloorDiv(rowStep[k], divisor[k]) : 0;
        rowRemainder[k] = rowStep[k] - rowQuotient[k] * divisor[k];
    }
    const double inverse = 1.0 / static_cast<double>(area);
    for (int y = top; y < bottom; ++y) {
        // The run of centres inside, as steps from the row's first pixel.
        std::int64_t first = 0, last = widest;
        for (int k = 0; k < 3; ++k) {
            if (step[k] > 0) {
                first = std::max(first, -quotient[k]);
            } else if (step[k] < 0) {
                last = std::min(last, quotient[k]);
            } else if (quotient[k] < 0) {
                last = -1;
            }
        }
        if (first <= last) {
            std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + left;
            std::int64_t at[3];
            for (int k = 0; k < 3; ++k) {
                at[k] = e[k] + step[k] * first;
            }
            span(row, first, last, at, step, inverse, v);
        }
        for (int k = 0; k < 3; ++k) {
            e[k] += rowStep[k];
            if (step[k] == 0) {
                remainder[k] += rowStep[k];
                quotient[k] = remainder[k] < 0 ? -1 : 0;
                continue;
            }
            quotient[k] += rowQuotient[k];
            remainder[k] += rowRemainder[k];
            if (remainder[k] >= divisor[k]) {
                remainder[k] -= divisor[k];
                ++quotient[k];
            }
        }
    }
}

// The weight of each corner at a pixel is the area opposite it.
void Weights(const std::int64_t e[3], double inverse, float w[3])
{
    for (int k = 0; k < 3; ++k) {
        w[k] = static_cast<float>(e[k] * inverse);
    }
}

// Each pixel centre inside the triangle, with the weights of its corners there.
template <typename Pixel>
void ForEachPixel(const SoftwareRaster::Target& target, const Vertex* corners[3], Pixel&& pixel)
{
    ForEachSpan(target, corners,
        [&](std::uint32_t* row, std::int64_t first, std::int64_t last, std::int64_t* e, const std::int64_t* step,
            double inverse, const Vertex* const* v) {
            for (std::int64_t x = first; x <= last; ++x) {
                float w[3];
                Weights(e, inverse, w);
                pixel(row[x], w, v);
                for (int k = 0; k < 3; ++k) {
                    e[k] += step[k];
                }
            }
        });
}

} // namespace

void SoftwareRaster::DrawTriangles(
    const Target& target, const Pixels& texture, std::span<const Vertex> vertices, std::span<const int> indices)
{
    if (texture.IsEmpty() || target.right <= target.left || target.bottom <= target.top) {
        return;
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex* corners[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
        ForEachPixel(target, corners, [&](std::uint32_t& pixel, const float* w, const Vertex* const* v) {
            float u = 0, vv = 0, r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 3; ++k) {
                u += w[k] * v[k]->uv.x;
                vv += w[k] * v[k]->uv.y;
                r += w[k] * v[k]->color.r;
                g += w[k] * v[k]->color.g;
                b += w[k] * v[k]->color.b;
                a += w[k] * v[k]->color.a;
            }
            Rgba texel = Sample(texture, u, vv);
            Blend(pixel, {texel.r * r / 255, texel.g * g / 255, texel.b * b / 255, texel.a * a / 255});
        });
    }
}

void SoftwareRaster::FillTriangles(const Target& target, std::span<const Vertex> vertices, std::span<const int> indices)
{
    if (target.right <= target.left || target.bottom <= target.top) {
        return;
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Corners on whole pixels, as the software renderer puts them, so shapes keep the
        // look they have always had.
        Vertex snapped[3];
        const Vertex* corners[3];
        for (int k = 0; k < 3; ++k) {
            snapped[k] = vertices[indices[t + k]];
            const Vector2 p = snapped[k].position;
            if (std::abs(p.x) < MAX_COORDINATE && std::abs(p.y) < MAX_COORDINATE) {
                snapped[k].position = {std::trunc(p.x), std::trunc(p.y)};
            }
            corners[k] = &snapped[k];
        }
        const Color32 c = corners[0]->color;
        if (c == corners[1]->color && c == corners[2]->color) {
            // One colour over the whole triangle, as the bands and fills of shapes are: the
            // spans take it as it is, opaque ones without a blend.
            if (c.a == 0) {
                continue;
            }
            const std::uint32_t opaque =
                0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
            const FlatBlend* translucent = c.a == 255 ? nullptr : &FlatBlend::Of(c);
            ForEachSpan(target, corners,
                [&](std::uint32_t* row, std::int64_t first, std::int64_t last, std::int64_t*, const std::int64_t*,
                    double, const Vertex* const*) {
                    if (!translucent) {
                        FillRun(row + first, last - first + 1, opaque);
                        return;
                    }
                    for (std::int64_t x = first; x <= last; ++x) {
                        row[x] = translucent->Over(row[x]);
                    }
                });
            continue;
        }
        ForEachPixel(target, corners, [&](std::uint32_t& pixel, const float* w, const Vertex* const* v) {
            Rgba colour{0, 0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                colour.r += w[k] * v[k]->color.r;
                colour.g += w[k] * v[k]->color.g;
                colour.b += w[k] * v[k]->color.b;
                colour.a += w[k] * v[k]->color.a;
            }
            Blend(pixel, colour);
        });
    }
}
