/*
 * Sizes a picture to the largest rectangle of its own aspect that fits its parent. Both
 * SizeToParent overloads only measure, passing 0 by 0 for a missing picture, and leave the rest to
 * Fit.
 */
#include "frame/ImageExtensions.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

Vector2 ImageExtensions::SizeToParent(RawImage* image, float padding)
{
    const auto& texture = image->GetTexture();
    return Fit(image, texture ? texture.Width() : 0, texture ? texture.Height() : 0, padding);
}

Vector2 ImageExtensions::SizeToParent(Image* image, float padding)
{
    const auto& sprite = image->GetSprite();
    return Fit(image, sprite ? sprite->Width() : 0, sprite ? sprite->Height() : 0, padding);
}

Vector2 ImageExtensions::Fit(Graphic* image, int textureWidth, int textureHeight, float padding)
{
    RectTransform* own = image->Transform();
    GameObject* parent = image->GameObject()->Parent();
    if (!parent || textureWidth <= 0 || textureHeight <= 0) {
        // Without a parent, or a picture to measure, there is nothing to fit.
        return own->Size();
    }
    Vector2 bounds = parent->Transform()->Size();
    // Rounded halves to even; a turn of -90 lies on its side as much as one of 90.
    const long degrees = std::lrint(own->LocalRotation());
    // The remainder keeps its sign in C++, hence the added 180: -90 gives -90, then 90, and 270
    // gives 90 as well. The size is set before rotation, so a picture on its side has its width
    // along the parent's height.
    if (((degrees % 180) + 180) % 180 == 90) {
        bounds = {bounds.y, bounds.x};
    }
    const float aspect = static_cast<float>(textureWidth) / static_cast<float>(textureHeight);
    // Height first, then width if that overflows: a 200 by 100 picture in a 300 by 300 parent with
    // padding 0.1 starts at 540 by 270 and ends at 270 by 135.
    float height = (1 - padding) * bounds.y;
    float width = aspect * height;
    if (width > (1 - padding) * bounds.x) {
        width = (1 - padding) * bounds.x;
        height = width / aspect;
    }
    own->SetSize({width, height});
    return {width, height};
}
