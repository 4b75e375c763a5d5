#include "platform/core/Resources.h"

#include <fstream>
#include <stdexcept>

#include "platform/core/Async.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

std::optional<fs::path> Resources::Find(std::string_view path, const std::vector<std::string>& extensions)
{
    return FindIn(Paths::PackagedDataPath(), path, extensions);
}

std::optional<fs::path> Resources::FindIn(
    const fs::path& folder, std::string_view path, const std::vector<std::string>& extensions)
{
    const fs::path base = folder / fs::path(path);
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) {
        return base;
    }
    for (const auto& ext : extensions) {
        auto candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    auto file = Find(path);
    if (!file) {
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::string Resources::ReadFile(const fs::path& path, std::uint64_t maxBytes)
{
    std::error_code ec;
    // A folder opens, and reads as empty.
    if (fs::is_directory(path, ec)) {
        throw std::runtime_error("cannot read " + path.string() + ": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    const auto tooLarge = [&] {
        return std::runtime_error(
            "cannot read " + path.string() + ": it is larger than " + std::to_string(maxBytes) + " bytes");
    };
    // One read of the size the file has: a font is megabytes, and a stream copy of it
    // costs as much as the rest of the start.
    std::string out;
    const auto size = fs::file_size(path, ec);
    if (!ec) {
        if (size > maxBytes) {
            throw tooLarge();
        }
        out.resize(static_cast<std::size_t>(size));
        in.read(out.data(), static_cast<std::streamsize>(out.size()));
        out.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file that grew meanwhile, or one whose size cannot be told, is read on, but
    // never much past the bound.
    if (in.good()) {
        char chunk[65536];
        while (out.size() <= maxBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) {
            out.append(chunk, static_cast<std::size_t>(in.gcount()));
        }
    }
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    if (out.size() > maxBytes) {
        throw tooLarge();
    }
    return out;
}

Task<void> Resources::CopyPackagedFileAsync(std::string_view relativePath, const fs::path& target)
{
    fs::path file = Paths::PackagedDataPath() / fs::path(relativePath);
    return Async::Run([file, target] {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            throw std::runtime_error("no packaged file " + file.string());
        }
        AtomicFile::Write(target, ReadFile(file), AtomicFile::Flush::No);
    });
}
