#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SliceBorder.h"
#include "platform/render/Texture.h"

// A picture for images: a texture with the borders a sliced image keeps.
class Sprite {
public:
    // The kinds of picture file, in the order a path looks for them.
    static inline const std::vector<std::string> EXTENSIONS{".png", ".svg"};

    Sprite(std::string path, Texture texture, SliceBorder border = {});

    // A packaged picture by path without extension ("Sprites/Icons/Play"): the PNG or
    // the SVG of that name, shared. Its file is found and its declared size read and
    // checked at once, so a missing or unreadable picture fails where a template names
    // it; its pixels are decoded at the first draw, so pictures kept hidden (the loading
    // ring of the first scene) cost the start nothing. Throws std::runtime_error naming
    // the path when there is none or it cannot be read.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // Decodes that picture on a worker, so that its first draw finds it ready. The
    // pixels come back on the main thread through its queue: a picture decoded meanwhile,
    // or one of a packaged folder since changed, stays as it is. A picture that cannot
    // be read is left to Load and the first draw, which report it. Main thread only.
    static void Prepare(std::string_view path);
    // The same picture with other slice borders (borders are template values).
    static std::shared_ptr<Sprite> WithBorder(const std::shared_ptr<Sprite>& sprite, SliceBorder border);

    const std::string& Path() const { return _path; }
    // Decodes a loaded picture at the first call; one that does not decode then logs
    // the reason once and stays empty.
    const Texture& GetTexture() const;
    const SliceBorder& Border() const { return _border; }
    int Width() const;
    int Height() const;

private:
    struct Picture;

    std::string _path;
    std::shared_ptr<Picture> _picture;
    SliceBorder _border;
};
