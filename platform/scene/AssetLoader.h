#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// How templates turn a path into an asset of type T (an audio clip, ...). The module
// that owns T installs the loader at registration; a loader throws when it cannot.
template <typename T>
class AssetLoader {
public:
    using Loader = std::function<std::shared_ptr<T>(std::string_view path)>;

    static void Set(Loader loader) { Slot() = std::move(loader); }
    static std::shared_ptr<T> Load(std::string_view path)
    {
        if (!Slot()) {
            throw std::logic_error("no loader for this kind of asset");
        }
        return Slot()(path);
    }

private:
    static Loader& Slot()
    {
        static Loader loader;
        return loader;
    }
};
