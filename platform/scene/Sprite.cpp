/*
 * Shares one sprite per picture path and puts off decoding its pixels. Load finds the file, reads
 * its declared size and caches the sprite; the texture is then decoded by the first GetTexture, or
 * earlier by Prepare, which decodes on a worker and posts the result to the main thread. The cache
 * and the set of running decodes have no lock, so the worker touches neither.
 */
#include "platform/scene/Sprite.h"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/render/PictureFile.h"
#include "platform/scene/ReadAheadQueue.h"

// The texture, or the file it is decoded from at the first use and the size it declares.
struct Sprite::Picture {
    std::filesystem::path file;
    PictureFile::Pixels declared;
    // No value means decoding has not been tried; an empty Texture held here means it failed and
    // is not tried again.
    std::optional<Texture> texture;

    const Texture& Decoded()
    {
        if (!texture) {
            try {
                texture = Texture::Load(file);
            } catch (const std::exception& e) {
                Log::Error(e.what());
                texture = Texture();
            }
        }
        return *texture;
    }
};

namespace {

// The size a picture file declares, checked as its decoder would check it.
PictureFile::Pixels DeclaredSize(const std::filesystem::path& file)
{
    std::string bytes;
    try {
        bytes = Resources::ReadFile(file, PictureFile::MAX_FILE_BYTES);
    } catch (const std::exception& e) {
        throw std::runtime_error("Could not open image " + file.string() + ": " + e.what());
    }
    const auto size = PictureFile::KindOf(file) == PictureFile::Kind::Png ? PictureFile::PngSize(bytes, file)
                                                                          : PictureFile::SvgSize(bytes, file);
    return PictureFile::CheckSize(size, file);
}

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

// The pictures a worker decodes now, so that one asked for twice is decoded once.
std::set<std::string, std::less<>>& Decoding()
{
    static std::set<std::string, std::less<>> decoding;
    return decoding;
}

} // namespace

// Counts as decoded from the start, whatever the texture holds, so the empty file path is never
// loaded.
Sprite::Sprite(std::string path, Texture texture, SliceBorder border)
    : _path(std::move(path)), _picture(std::make_shared<Picture>()), _border(border)
{
    _picture->texture = std::move(texture);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path)
{
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto file = Resources::Find(path, EXTENSIONS);
    if (!file) {
        throw std::runtime_error("no picture " + std::string(path) + " (.png or .svg) in the packaged data");
    }
    auto picture = std::make_shared<Picture>();
    picture->declared = DeclaredSize(*file);
    picture->file = *file;
    // The constructor marks its picture as decoded, so that picture is swapped for the one still
    // waiting; otherwise the sprite would stay blank.
    auto sprite = std::make_shared<Sprite>(std::string(path), Texture());
    sprite->_picture = std::move(picture);
    // Reached only once the size has passed its check, so a failed Load leaves no entry and the
    // next call tries again.
    cache.emplace(std::string(path), sprite);
    return sprite;
}

void Sprite::Prepare(std::string_view path)
{
    // A sprite that is loaded but not yet decoded still goes on to the worker.
    if (auto it = Cache().find(path); it != Cache().end() && it->second->_picture->texture) {
        return;
    }
    if (!Decoding().emplace(path).second) {
        return;
    }
    // The path is copied because the caller's view may be gone when the job runs; the folder is
    // fixed now so that a later change can be noticed.
    ReadAheadQueue::Get().Post([path = std::string(path), folder = Paths::PackagedDataPath()] {
        auto picture = std::make_shared<Picture>();
        try {
            auto file = Resources::FindIn(folder, path, EXTENSIONS);
            if (!file) {
                throw std::runtime_error("no picture");
            }
            picture->file = *file;
            picture->declared = DeclaredSize(*file);
            picture->texture = Texture::Load(*file);
        } catch (const std::exception&) {
            picture.reset();
        }
        MainThreadQueue::Post([path, folder, picture] {
            // Comes before the checks, so that a failed or outdated decode can be asked for again.
            Decoding().erase(path);
            if (!picture || Paths::PackagedDataPath() != folder) {
                return;
            }
            auto& cache = Cache();
            auto it = cache.find(path);
            if (it == cache.end()) {
                auto sprite = std::make_shared<Sprite>(path, Texture());
                sprite->_picture = picture;
                cache.emplace(path, std::move(sprite));
                return;
            }
            // Bordered copies share the picture, so they have it decoded too.
            Picture& kept = *it->second->_picture;
            // A texture already there is kept, since GetTexture hands out references to it. The
            // files are compared because the cache key is the path alone, without folder or
            // extension.
            if (!kept.texture && kept.file == picture->file) {
                kept.texture = std::move(picture->texture);
            }
        });
    });
}

std::shared_ptr<Sprite> Sprite::WithBorder(const std::shared_ptr<Sprite>& sprite, SliceBorder border)
{
    // The copy is not cached, so the shared sprite keeps its own borders.
    auto bordered = std::make_shared<Sprite>(*sprite);
    bordered->_border = border;
    return bordered;
}

const Texture& Sprite::GetTexture() const { return _picture->Decoded(); }

int Sprite::Width() const
{
    // Two tests: a decode that was tried and left an empty texture gives 0, one not yet tried
    // gives the declared width.
    if (_picture->texture) {
        return *_picture->texture ? _picture->texture->Width() : 0;
    }
    return _picture->declared.width;
}

int Sprite::Height() const
{
    if (_picture->texture) {
        return *_picture->texture ? _picture->texture->Height() : 0;
    }
    return _picture->declared.height;
}
