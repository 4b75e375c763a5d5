#pragma once

#include <cstdint>
#include <span>

#include "platform/render/Pixels.h"
#include "platform/render/Vertex.h"

// Textured triangles drawn straight into an off-screen picture. The software renderer maps
// texture coordinates to whole texels at the corners and positions to whole pixels, which
// stretches the first texels of a small picture over the triangle and drops the last; this
// samples each pixel centre smoothly, like a scaled picture copy.
class SoftwareRaster {
public:
    // 32-bit pixels, alpha in the top byte, then red, green and blue.
    struct Target {
        std::uint32_t* pixels = nullptr;
        int pitch = 0; // in pixels
        // Drawing stays inside these whole pixels: left and top inclusive.
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // Blends the triangles over the target; each pixel is the texel under its centre times
    // the interpolated vertex colour. Indices must be valid triples.
    static void DrawTriangles(
        const Target& target, const Pixels& texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // The same for triangles without a texture: each pixel is the interpolated vertex colour.
    // Corners are put on whole pixels first, as the software renderer does.
    static void FillTriangles(const Target& target, std::span<const Vertex> vertices, std::span<const int> indices);
};
