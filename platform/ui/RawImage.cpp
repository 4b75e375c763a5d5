#include "platform/ui/RawImage.h"

#include "platform/render/RenderDevice.h"

void RawImage::Draw(GraphicDrawContext& context)
{
    const Color color = DrawColor(context.alpha);
    if (color.a <= 0) {
        return;
    }
    const ScreenPlacement place = Placement();
    const Texture& texture = _texture ? _texture : Texture::White();
    context.device.DrawTexture(texture, place.rect, color, place.rotation, {0.5f, 0.5f}, _uv);
}
