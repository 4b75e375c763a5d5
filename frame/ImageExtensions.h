#pragma once

#include "platform/core/Vector2.h"

class Graphic;
class Image;
class RawImage;

class ImageExtensions {
public:
    // Fits the picture inside its parent, less `padding` (a fraction) on each side,
    // keeping its aspect; a picture turned on its side fits turned. Returns the new
    // size; without a parent nothing changes.
    static Vector2 SizeToParent(RawImage* image, float padding);
    static Vector2 SizeToParent(Image* image, float padding);

private:
    static Vector2 Fit(Graphic* image, int textureWidth, int textureHeight, float padding);
};
