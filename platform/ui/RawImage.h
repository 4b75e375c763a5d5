#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

// A texture drawn over the rectangle, for pictures made at run time (a photo).
class RawImage : public Graphic {
public:
    const ::Texture& GetTexture() const { return _texture; }
    void SetTexture(::Texture texture) { _texture = std::move(texture); }
    // The part of the texture shown, 0..1 from its top-left.
    const RectF& UvRect() const { return _uv; }
    void SetUvRect(const RectF& uv) { _uv = uv; }

    void Draw(GraphicDrawContext& context) override;

private:
    ::Texture _texture;
    RectF _uv{0, 0, 1, 1};
};
