#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Task.h"

// Packaged resources by path without extension, as the game names them
// ("TextAsset/LocalizeTsv", "Audios/BgmSwitch"), under the packaged data folder.
class Resources {
public:
    // The file of a resource: the path itself, or the path with one of the extensions.
    static std::optional<std::filesystem::path> Find(
        std::string_view path, const std::vector<std::string>& extensions = {".tsv", ".txt", ".json", ".bytes"});
    // The same under `folder`, reading nothing else: for a worker, which must not read the
    // packaged folder's setting while the main thread may change it.
    static std::optional<std::filesystem::path> FindIn(
        const std::filesystem::path& folder, std::string_view path, const std::vector<std::string>& extensions);
    static std::optional<std::string> LoadText(std::string_view path);

    // Copies a file of the packaged data folder (e.g. "database/main_static.db") to
    // `target` on a worker thread, replacing it whole but not flushed to disk, unless it
    // holds the same bytes already: for a copy made again at every start. Fails naming
    // the file when it cannot be read or written.
    static Task<void> CopyPackagedFileAsync(std::string_view relativePath, const std::filesystem::path& target);
    // Refuses, naming the file, one that holds more than maxBytes, reading no more of it
    // than the bound allows.
    static std::string ReadFile(
        const std::filesystem::path& path, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
    // The same, but nothing when no regular file is there (none, a folder, a pipe), as
    // Find would not have found it: one open instead of a look and then the open.
    static std::optional<std::string> ReadFileIfPresent(
        const std::filesystem::path& path, std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
};
