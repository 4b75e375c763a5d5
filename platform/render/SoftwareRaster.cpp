#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <array>
#include <bit>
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

    // Blends a run, in vector steps where the arithmetic below gives the table's very bytes.
    void OverRun(std::uint32_t* row, std::int64_t count) const
    {
        if (_arithmetic) {
            _shares.OverRun(row, count);
            return;
        }
        for (std::int64_t x = 0; x < count; ++x) {
            row[x] = Over(row[x]);
        }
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
        _shares = Shares(colour);
        _arithmetic = true;
        for (std::uint32_t v = 0; v < 256 && _arithmetic; ++v) {
            _arithmetic = _shares.Over(v * 0x01010101u) == Over(v * 0x01010101u);
        }
    }

    // Each channel v becomes (v * (255 - a) + c * a + 127) / 255, the nearest byte to the
    // blend, with c 255 for alpha. Two channels go at once, one in each 16-bit half, where
    // the sum stays below 65,408 and (x + 1 + (x >> 8)) >> 8 divides it by 255.
    class Shares {
    public:
        Shares() = default;
        explicit Shares(Color32 c) : _keep(255u - c.a)
        {
            const std::uint32_t a = c.a;
            _addRb = (c.r * a + 127) << 16 | (c.b * a + 127);
            _addAg = (255 * a + 127) << 16 | (c.g * a + 127);
        }

        std::uint32_t Over(std::uint32_t p) const
        {
            return Divided((p >> 8 & LOW_BYTES) * _keep + _addAg) << 8 | Divided((p & LOW_BYTES) * _keep + _addRb);
        }

#if defined(__GNUC__) && !defined(__clang__)
        __attribute__((optimize("vect-cost-model=dynamic")))
#endif
        void
        OverRun(std::uint32_t* __restrict row, std::int64_t count) const
        {
            const Shares shares = *this;
            for (std::int64_t x = 0; x < count; ++x) {
                row[x] = shares.Over(row[x]);
            }
        }

    private:
        static constexpr std::uint32_t LOW_BYTES = 0x00FF00FF, ONES = 0x00010001;

        static std::uint32_t Divided(std::uint32_t x) { return ((x + ONES + ((x >> 8) & LOW_BYTES)) >> 8) & LOW_BYTES; }

        std::uint32_t _keep = 0, _addRb = 0, _addAg = 0;
    };

    // All zero, the tables of every thread start zeroed instead of copied from the
    // program's image at each thread's start.
    Color32 _colour{0, 0, 0, 0};
    bool _made = false;
    bool _arithmetic = false;
    Shares _shares;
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

// Corners on whole pixels, as the software renderer puts them, so shapes keep the look
// they have always had. Those too far out to draw stay as they are.
Vertex Snapped(Vertex v)
{
    const Vector2 p = v.position;
    if (std::abs(p.x) < MAX_COORDINATE && std::abs(p.y) < MAX_COORDINATE) {
        v.position = {std::trunc(p.x), std::trunc(p.y)};
    }
    return v;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Whether `first` and the triangle at `next` in the indices, both of its colour and on
// whole pixels, are the two halves of an upright rectangle cut along a diagonal, as the
// straight bands of shapes are; `box` is then the rectangle.
bool HalvesOfRect(
    const Vertex first[3], std::span<const Vertex> vertices, std::span<const int> indices, std::size_t next, Box& box)
{
    Vertex corners[6];
    for (int k = 0; k < 3; ++k) {
        corners[k] = first[k];
        corners[3 + k] = Snapped(vertices[indices[next + k]]);
    }
    float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
    for (const Vertex& v : corners) {
        if (v.color != first[0].color ||
            !(std::abs(v.position.x) < MAX_COORDINATE && std::abs(v.position.y) < MAX_COORDINATE)) {
            return false;
        }
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (!(x0 < x1 && y0 < y1)) {
        return false;
    }
    // Each half has three different corners of the rectangle, and the one it lacks is
    // opposite the one the other lacks: then they share the diagonal between the others.
    int lacking[2];
    for (int half = 0; half < 2; ++half) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const Vector2 p = corners[half * 3 + k].position;
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) {
                return false;
            }
            seen |= 1 << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) {
            return false;
        }
        lacking[half] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    if (lacking[0] != (lacking[1] ^ 3)) {
        return false;
    }
    box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
    return true;
}

// A run of pixels from `first` to `last` of a row under one colour that is not clear:
// opaque ones are filled, others blended by the table.
class FlatRun {
public:
    explicit FlatRun(Color32 c)
        : _opaque(0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b),
          _translucent(c.a == 255 ? nullptr : &FlatBlend::Of(c))
    {}

    void operator()(std::uint32_t* row, std::int64_t first, std::int64_t last) const
    {
        if (!_translucent) {
            FillRun(row + first, last - first + 1, _opaque);
            return;
        }
        _translucent->OverRun(row + first, last - first + 1);
    }

private:
    std::uint32_t _opaque;
    const FlatBlend* _translucent;
};

// One edge's bound on the runs of its rows: the value, less its threshold, divided by the
// step along a row, rounded down. The quotient and remainder are carried from row to row,
// as the value grows by the same amount each row, so no row divides.
struct EdgeWalk {
    std::int64_t quotient = 0, remainder = 0, divisor = 1, rowQuotient = 0, rowRemainder = 0;

    EdgeWalk() = default;
    EdgeWalk(std::int64_t n, std::int64_t d, std::int64_t rowStep)
        : quotient(FloorDiv(n, d)), divisor(d), rowQuotient(FloorDiv(rowStep, d))
    {
        remainder = n - quotient * d;
        rowRemainder = rowStep - rowQuotient * d;
    }

    void NextRow()
    {
        quotient += rowQuotient;
        remainder += rowRemainder;
        const bool carry = remainder >= divisor;
        remainder -= carry ? divisor : 0;
        quotient += carry;
    }
};

// The triangle's edges by what they bound: runs start at the edges whose value grows
// along a row and end at those whose value falls; an edge along the rows holds a whole
// row in or out.
struct TriangleWalk {
    int top = 0, bottom = 0;
    std::int64_t widest = 0;
    std::array<EdgeWalk, 2> starts, ends;
    int startCount = 0, endCount = 0;
    std::int64_t flat = 0, flatRowStep = 0; // the value along the rows, less its threshold
};

template <int STARTS, int ENDS, typename Row>
void WalkRows(const TriangleWalk& walk, Row&& row)
{
    std::array<EdgeWalk, 2> starts = walk.starts, ends = walk.ends;
    std::int64_t flat = walk.flat;
    for (int y = walk.top; y < walk.bottom; ++y) {
        std::int64_t first = 0, last = flat < 0 ? -1 : walk.widest;
        for (int k = 0; k < STARTS; ++k) {
            first = std::max(first, -starts[k].quotient);
        }
        for (int k = 0; k < ENDS; ++k) {
            last = std::min(last, ends[k].quotient);
        }
        if (first <= last) {
            row(y, first, last);
        }
        for (int k = 0; k < STARTS; ++k) {
            starts[k].NextRow();
        }
        for (int k = 0; k < ENDS; ++k) {
            ends[k].NextRow();
        }
        flat += walk.flatRowStep;
    }
}

// A triangle's edge values at the first pixel of its bounds, and how they change.
struct EdgeValues {
    std::int64_t start[3], step[3], rowStep[3];
    int top = 0;
    double inverse = 0;
};

// One triangle's pixels, row by row: `span(row, first, last, y, values, v)` gets the run of
// pixel centres inside on row y, as steps from the first pixel of the triangle's bounds.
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
    TriangleWalk walk;
    walk.top = std::max(target.top, floorPixel(std::min({p[0].y, p[1].y, p[2].y})));
    walk.bottom = std::min(target.bottom, floorPixel(std::max({p[0].y, p[1].y, p[2].y})) + 1);
    walk.widest = right - left - 1;
    if (walk.widest < 0 || walk.top >= walk.bottom) {
        return;
    }
    // A centre is inside when every edge value reaches its threshold: 0 on owned edges, 1 elsewhere.
    const Point from[3] = {p[1], p[2], p[0]}, to[3] = {p[2], p[0], p[1]};
    const Point start{static_cast<std::int64_t>(left) * SUBPIXEL + SUBPIXEL / 2,
        static_cast<std::int64_t>(walk.top) * SUBPIXEL + SUBPIXEL / 2};
    EdgeValues values;
    values.top = walk.top;
    values.inverse = 1.0 / static_cast<double>(area);
    for (int k = 0; k < 3; ++k) {
        const std::int64_t threshold = TopLeft(from[k], to[k]) ? 0 : 1;
        values.step[k] = -(to[k].y - from[k].y) * SUBPIXEL;
        values.rowStep[k] = (to[k].x - from[k].x) * SUBPIXEL;
        values.start[k] = EdgeValue(from[k], to[k], start);
        const std::int64_t n = values.start[k] - threshold;
        if (values.step[k] > 0) {
            // The run starts where the value reaches the threshold: minus the quotient of
            // its shortfall, rounded down.
            walk.starts[walk.startCount++] = EdgeWalk(n, values.step[k], values.rowStep[k]);
        } else if (values.step[k] < 0) {
            walk.ends[walk.endCount++] = EdgeWalk(n, -values.step[k], values.rowStep[k]);
        } else {
            walk.flat = n;
            walk.flatRowStep = values.rowStep[k];
        }
    }
    std::uint32_t* const origin = target.pixels + left;
    auto row = [&](int y, std::int64_t first, std::int64_t last) {
        span(origin + static_cast<std::ptrdiff_t>(y) * target.pitch, first, last, y, values, v);
    };
    // The steps of a triangle's edges sum to nothing, so it has edges of either kind.
    if (walk.startCount == 1 && walk.endCount == 1) {
        WalkRows<1, 1>(walk, row);
    } else if (walk.startCount == 1) {
        WalkRows<1, 2>(walk, row);
    } else {
        WalkRows<2, 1>(walk, row);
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
        [&](std::uint32_t* row, std::int64_t first, std::int64_t last, int y, const EdgeValues& values,
            const Vertex* const* v) {
            std::int64_t e[3];
            for (int k = 0; k < 3; ++k) {
                e[k] = values.start[k] + values.rowStep[k] * (y - values.top) + values.step[k] * first;
            }
            for (std::int64_t x = first; x <= last; ++x) {
                float w[3];
                Weights(e, values.inverse, w);
                pixel(row[x], w, v);
                for (int k = 0; k < 3; ++k) {
                    e[k] += values.step[k];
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
        Vertex snapped[3];
        const Vertex* corners[3];
        for (int k = 0; k < 3; ++k) {
            snapped[k] = Snapped(vertices[indices[t + k]]);
            corners[k] = &snapped[k];
        }
        const Color32 c = corners[0]->color;
        if (c == corners[1]->color && c == corners[2]->color) {
            // One colour over the whole triangle, as the bands and fills of shapes are: the
            // spans take it as it is, opaque ones without a blend.
            if (c.a == 0) {
                continue;
            }
            const FlatRun run(c);
            Box box;
            if (t + 5 < indices.size() && HalvesOfRect(snapped, vertices, indices, t + 3, box)) {
                // Every centre inside lies in just one half: the rows are filled once each.
                box = {std::max(box.left, target.left), std::max(box.top, target.top),
                    std::min(box.right, target.right), std::min(box.bottom, target.bottom)};
                for (int y = box.top; box.left < box.right && y < box.bottom; ++y) {
                    run(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, box.left, box.right - 1);
                }
                t += 3;
                continue;
            }
            ForEachSpan(target, corners,
                [&](std::uint32_t* row, std::int64_t first, std::int64_t last, int, const EdgeValues&,
                    const Vertex* const*) { run(row, first, last); });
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
