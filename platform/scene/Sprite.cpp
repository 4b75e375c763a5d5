#include "platform/scene/Sprite.h"

#include <map>
#include <stdexcept>

#include "platform/core/Resources.h"

Sprite::Sprite(std::string path, Texture texture, SliceBorder border)
    : _path(std::move(path)), _texture(std::move(texture)), _border(border)
{}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path)
{
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto file = Resources::Find(path, {".png", ".svg"});
    if (!file) {
        throw std::runtime_error("no picture " + std::string(path) + " (.png or .svg) in the packaged data");
    }
    auto sprite = std::make_shared<Sprite>(std::string(path), Texture::Load(*file));
    cache.emplace(std::string(path), sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::WithBorder(const std::shared_ptr<Sprite>& sprite, SliceBorder border)
{
    return std::make_shared<Sprite>(sprite->Path(), sprite->GetTexture(), border);
}
