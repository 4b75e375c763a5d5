#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/RenderDevice.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// One step of a frame as it was asked for. A frame is kept as its steps, so that a frame
// that asks for the same steps as the picture already there is not drawn again.
struct DrawCommand {
    enum class Kind {
        Clear,
        PushClip,
        PopClip,
        Picture,
        Quad,
        Sliced,
        Geometry
    };

    explicit DrawCommand(Kind k) : kind(k) {}

    Kind kind;
    // Held by the step, so its picture cannot give way to another one at the same address.
    Texture texture;
    std::uint64_t version = 0;
    RectF rect;
    Color color;
    float number = 0; // the rotation, or the border scale
    Vector2 pivot;
    RectF uv;
    std::array<Vector2, 4> corners{};
    SliceBorder border;
    bool flag = false; // smooth edges, or fill the centre
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    bool operator==(const DrawCommand&) const = default;
};

// What a device draws with: an SDL renderer, on a window or on an off-screen surface.
struct RenderDevice::Impl {
    SDL_Renderer* renderer = nullptr;
    // Set for an off-screen device, which owns its target.
    SDL_Surface* surface = nullptr;
    std::uint64_t serial = 0;
    std::vector<RectF> clips;
    bool keepFrames = false;
    bool shown = false;
    int drawnFrames = 0;

    // Between BeginFrame and EndFrame the steps are kept, and drawn when the picture is
    // needed: at the frame's end, or when it is read.
    bool open = false;
    bool replaying = false;
    bool drewThisFrame = false;
    // While a layer over the whole target is drawn right after the clear: the cleared
    // pixel, which the layer's blend gives every pixel alike.
    std::optional<std::uint32_t> clearedPixel;
    std::vector<DrawCommand> frame;
    std::size_t drawnUpTo = 0;
    // While the steps are kept, `clips` is the stack as asked for; this is the one drawing uses.
    std::vector<RectF> drawClips;
    // The steps whose picture the target holds: an off-screen picture keeps it, a window's
    // back buffer only until it is shown.
    std::vector<DrawCommand> held;
    bool holds = false;
    // The steps of the picture a window shows.
    std::vector<DrawCommand> onScreen;
    bool showing = false;
    Pixels kept;
    // An off-screen picture of a frame's first steps, those under its backdrop (the target's
    // own words), and those steps: a frame that starts with them draws from there.
    std::vector<DrawCommand> under;
    std::vector<std::uint8_t> underPicture;
    // Room for that picture, made on a worker once a frame is taken, since a sheet over
    // the taken frame tends to follow: the worker maps its pages, not the sheet's frame.
    struct Spare {
        std::mutex mutex;
        std::vector<std::uint8_t> bytes;
    };
    std::shared_ptr<Spare> spare;
    // Waiting for the picture of the next frame's end.
    std::vector<std::function<void(FramePicture)>> takers;
    std::vector<std::weak_ptr<FramePicture::Source>> loans;
    // Meshes of steps no longer needed, whose room the next ones reuse.
    std::vector<std::vector<Vertex>> spareVertices;
    std::vector<std::vector<int>> spareIndices;

    // Takes the renderer (and the surface, when given).
    Impl(SDL_Renderer* renderer, SDL_Surface* surface);
    ~Impl();
    // Gives the target's picture to those waiting for it.
    void HandOver(const Pixels* picture);

    SDL_Texture* Prepare(const Texture& texture, const Color& tint);
    bool ClippedAway() const;
    // The innermost clip in whole pixels, as the renderer applies it; needs a clip.
    SDL_Rect ClipPixels() const;
    // Whether the current clip leaves part of the rectangle outside.
    bool ClipCuts(float x, float y, float width, float height) const;
    // An off-screen device draws triangles itself; see SoftwareRaster.
    bool RastersTextures() const;
    // Draws checked triangles, none without area, with the fringe when asked.
    void DrawMesh(
        const Texture& texture, std::span<const Vertex> vertices, std::span<const int> triangles, bool smoothEdges);
    // Without a texture the vertex colours alone.
    void Raster(const Pixels* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Pixels that translucent rectangles can be blended onto by hand, exactly as the
    // renderer would: an off-screen picture, or a window's drawn in software; or null.
    SDL_Surface* BlendTarget() const;
    // A plain rectangle blended onto the pixels BlendTarget gave. Opaque, or over the clear
    // alone, every pixel blends to the same, so the rectangle is filled with it.
    void BlendRect(SDL_Surface& target, const RectF& rect, const SDL_Color& color);
    // The whole of those pixels cleared to the colour, as the renderer's clear would.
    void Fill(SDL_Surface& target, const SDL_Color& color);
    void ApplyClip();
    Pixels ReadTarget();
    // Keeps the target's picture as that of the frame's first `steps` steps.
    void KeepUnder(std::size_t steps);
    // Puts the kept picture back on the target.
    void RestoreUnder();
    // Has a worker make room for the picture under a backdrop, unless there is some.
    void PrepareUnder();
    // The target as it stands, for those waiting for it.
    FramePicture LendTarget();
    // Before anything draws on the target: pictures lent from it that someone still holds
    // are copied.
    void EndLoans();

    // Keeps the step (moved from) and answers true while a frame is being asked for;
    // otherwise the caller draws it now.
    bool Defer(DrawCommand& command);
    // Ends a frame left open by a new one: what was drawn of it stays on the target.
    void CloseOpenFrame();
    // Empties the steps, keeping the room of their meshes for the next ones.
    void Recycle(std::vector<DrawCommand>& steps);
    void Recycle(std::vector<Vertex>&& vertices, std::vector<int>&& indices);
    // Empty, with room from a mesh given back when there is some.
    std::vector<Vertex> TakeVertices();
    std::vector<int> TakeIndices();
};
