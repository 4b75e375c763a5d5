#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/RectF.h"
#include "platform/render/Pixels.h"

class RenderDevice;

// Tinted pictures copied over a picture, drawn by a device and by SDL's own software
// renderer from one description: the device's hand-made blends must match the renderer's.
class SoftwareBlits {
public:
    struct Copy {
        RectF rect;
        RectF uv{0, 0, 1, 1};
        Color32 tint;
        // Whole pixels, so that both sides clip alike.
        std::optional<RectF> clip;
    };
    struct Scene {
        Color32 clear;
        // An opaque picture laid first at `underAt`, so the copies land on varied pixels.
        Pixels under;
        RectF underAt;
        Pixels picture;
        std::vector<Copy> copies;
    };

    // A picture of every alpha in many colours, over a clear and a varied picture, copied
    // once per tint across the target's top-left edges and once through a clip.
    static Scene EveryAlpha(int width, int height, Color32 clear, const std::vector<Color32>& tints);
    // One frame of the scene on the device, as it shows it.
    static Pixels Draw(RenderDevice& device, const Scene& scene);
    // The same frame by the renderer on a target of `format` (a window's may have no alpha).
    static Pixels Draw(int width, int height, std::uint32_t format, const Scene& scene);
};
