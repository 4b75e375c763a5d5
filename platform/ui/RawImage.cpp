/*
 * Draws a texture, or a plain coloured rectangle without one, over the component's placement, and
 * skips fully transparent colours.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/RenderDevice.h"

void RawImage::Draw(GraphicDrawContext& context)
{
    const Color color = DrawColor(context.alpha);
    if (color.a <= 0) {
        return;
    }
    const ScreenPlacement place = Placement();
    context.device.DrawTexture(
        _texture, place.rect, color, place.rotation, {0.5f, 0.5f}, _texture ? _uv : RectF{0, 0, 1, 1});
}
