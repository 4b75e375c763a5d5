#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/Color.h"
#include "platform/core/RectF.h"
#include "platform/core/Vector2.h"
#include "platform/render/FramePicture.h"
#include "platform/render/Pixels.h"
#include "platform/render/SliceBorder.h"
#include "platform/render/Texture.h"
#include "platform/render/Vertex.h"

class TextLayout;

// Draws into a window or an off-screen picture. Coordinates are device pixels with the
// origin at the top-left and y downward; angles are degrees, clockwise on screen.
// Headless devices use the software renderer and need no video driver, so tests and
// screenshots draw the same picture everywhere. Main thread only.
class RenderDevice {
public:
    // An off-screen device of the given size. Throws std::runtime_error when it cannot.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int Width() const;
    int Height() const;
    bool IsHeadless() const;

    // Clears to the colour and empties the clip stack.
    void BeginFrame(const Color& clear);
    // Shows the frame on a window; an off-screen device keeps it for reading. A frame's
    // drawing is kept and done here (or when the frame is read), and left out when it asks
    // for exactly what the picture already shows: the same steps, pictures, clips and size.
    void EndFrame();
    // Frames whose picture was drawn, not kept from the frame before.
    int DrawnFrameCount() const;
    // The next frame is drawn whole, as after the window was uncovered.
    void Invalidate();

    // Drawing is limited to the intersection of every pushed rectangle.
    void PushClip(const RectF& rect);
    void PopClip();
    std::optional<RectF> CurrentClip() const;

    // A plain rectangle, rotated about pivot (0..1 within the rectangle).
    void DrawRect(const RectF& rect, const Color& color, float rotation = 0, Vector2 pivot = {0.5f, 0.5f});
    // A picture stretched over the rectangle, tinted; uv picks part of the picture in
    // 0..1 coordinates from the top-left. A null texture draws a plain rectangle.
    void DrawTexture(const Texture& texture, const RectF& rect, const Color& tint = Color::White(), float rotation = 0,
        Vector2 pivot = {0.5f, 0.5f}, const RectF& uv = {0, 0, 1, 1});
    // A picture on any four corners (turned, sheared, mirrored), in the picture's order:
    // top-left, top-right, bottom-right, bottom-left. An upright rectangle draws as DrawTexture.
    void DrawQuad(const Texture& texture, const std::array<Vector2, 4>& corners, const Color& tint = Color::White(),
        const RectF& uv = {0, 0, 1, 1});
    // Nine-slice: corners keep their size times borderScale, edges and centre stretch.
    // When the rectangle is smaller than two borders, the borders shrink to share it.
    void DrawSliced(const Texture& texture, const RectF& rect, const SliceBorder& border,
        const Color& tint = Color::White(), float borderScale = 1, bool fillCenter = true);
    // The part of the picture swept clockwise from the top by fillAmount (0..1) of a turn
    // about the rectangle's centre: the look of a countdown gauge.
    void DrawRadial(const Texture& texture, const RectF& rect, float fillAmount, const Color& tint = Color::White());
    // Triangles; a null texture draws vertex colours only. Indices are triples; one outside
    // the vertices throws std::out_of_range. The outline of the mesh is anti-aliased unless
    // smoothEdges is off (for meshes that must meet others edge to edge).
    void DrawGeometry(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices,
        bool smoothEdges = true);
    // A laid-out text with its box's top-left corner at origin; tint multiplies the
    // colours of the runs.
    void DrawText(const TextLayout& layout, Vector2 origin, const Color& tint = Color::White());

    // The current picture. A window's shown frame is gone, so after EndFrame a window
    // device gives the frame it kept (see KeepFrames) and throws std::logic_error without one.
    Pixels ReadPixels() const;
    // With keep on, a window device copies each frame before showing it, for screenshots
    // taken after the frame; off by default, since the copy costs time every frame.
    void KeepFrames(bool keep);
    // Gives `take` the picture at the next frame's end (before a window shows it), so a
    // copy of a frame costs no drawing of its own, and its conversion can wait for a worker.
    // A frame kept from the one before gives the kept picture. `take` gets an empty picture
    // when the frame cannot be read.
    void TakeNextFrame(std::function<void(FramePicture)> take);
    void SavePng(const std::filesystem::path& path) const;

    // For the window that owns a device; opaque to everyone else.
    struct Impl;
    explicit RenderDevice(std::unique_ptr<Impl> impl);
    Impl& GetImpl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};
