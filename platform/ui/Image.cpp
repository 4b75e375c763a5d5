/*
 * Draws a sprite, or a plain rectangle without one, with one device call chosen by the image type.
 * Draw takes its colour and rectangle from Graphic, shrinks the rectangle first if proportions are
 * to be kept, and stops early when the colour is fully transparent or the fill is empty. The
 * setters only store state, which Draw reads afresh on each call.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sprite.h"

// Not-a-number is kept so that Draw can test for it; 1.7 becomes 1 and -0.2 becomes 0.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? amount : std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(GraphicDrawContext& context)
{
    const Color color = DrawColor(context.alpha);
    if (color.a <= 0) {
        return;
    }
    ScreenPlacement place = Placement();
    RectF rect = place.rect;
    // Plain shapes go without a texture: the device fills them exactly, also when clipped.
    static const Texture none;
    const Texture& texture = _sprite ? _sprite->GetTexture() : none;
    auto& device = context.device;

    // The height tests guard the divisions below. A 200x100 sprite in a 300x100 rectangle has
    // aspect 2 against 3, so the width drops to 200 and 50 stays free on each side.
    if (_preserveAspect && _sprite && _type != Type::Sliced && _sprite->Height() > 0 && rect.height > 0) {
        const float aspect = static_cast<float>(_sprite->Width()) / _sprite->Height();
        const Vector2 c = rect.Center();
        float w = rect.width;
        float h = rect.height;
        if (w / h > aspect) {
            w = h * aspect;
        } else {
            h = w / aspect;
        }
        rect = {c.x - w / 2, c.y - h / 2, w, h};
    }

    switch (_type) {
    case Type::Simple: device.DrawTexture(texture, rect, color, place.rotation); break;
    case Type::Sliced:
        if (_sprite && !_sprite->Border().IsZero()) {
            device.DrawSliced(texture, rect, _sprite->Border(), color, context.scale * _pixelsPerUnit);
        } else {
            device.DrawTexture(texture, rect, color, place.rotation);
        }
        break;
    case Type::Filled: {
        if (std::isnan(_fillAmount) || _fillAmount <= 0) {
            break;
        }
        const float f = _fillAmount;
        if (_fillMethod == FillMethod::Radial360) {
            device.DrawRadial(texture, rect, f, color);
        } else if (_fillMethod == FillMethod::Horizontal) {
            const bool fromLeft = _fillOrigin == FillOrigin::Start;
            RectF part{fromLeft ? rect.x : rect.Right() - rect.width * f, rect.y, rect.width * f, rect.height};
            // The texture is cut by the same share as the rectangle, so a filling bar uncovers its
            // picture instead of squeezing it. At 0.25 from the right, u starts at 0.75.
            RectF uv{fromLeft ? 0 : 1 - f, 0, f, 1};
            if (!texture) {
                uv = {0, 0, 1, 1};
            }
            device.DrawTexture(texture, part, color, 0, {0.5f, 0.5f}, uv);
        } else {
            const bool fromBottom = _fillOrigin == FillOrigin::Start;
            RectF part{rect.x, fromBottom ? rect.Bottom() - rect.height * f : rect.y, rect.width, rect.height * f};
            // v runs downwards, so a fill of 0.25 from the bottom shows v from 0.75 to 1.
            RectF uv{0, fromBottom ? 1 - f : 0, 1, f};
            if (!texture) {
                uv = {0, 0, 1, 1};
            }
            device.DrawTexture(texture, part, color, 0, {0.5f, 0.5f}, uv);
        }
        break;
    }
    }
}
