#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/SliceBorder.h"
#include "platform/render/Texture.h"

// A picture for images: a texture with the borders a sliced image keeps.
class Sprite {
public:
    Sprite(std::string path, Texture texture, SliceBorder border = {});

    // A packaged picture by path without extension ("Sprites/Icons/Play"): the PNG or
    // the SVG of that name. Loaded once and shared. Throws std::runtime_error naming
    // the path when there is none or it cannot be read.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // The same picture with other slice borders (borders are template values).
    static std::shared_ptr<Sprite> WithBorder(const std::shared_ptr<Sprite>& sprite, SliceBorder border);

    const std::string& Path() const { return _path; }
    const Texture& GetTexture() const { return _texture; }
    const SliceBorder& Border() const { return _border; }
    int Width() const { return _texture ? _texture.Width() : 0; }
    int Height() const { return _texture ? _texture.Height() : 0; }

private:
    std::string _path;
    Texture _texture;
    SliceBorder _border;
};
