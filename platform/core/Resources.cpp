#include "platform/core/Resources.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

enum class Absent {
    Refused,
    Nothing
};

std::optional<std::string> Read(const fs::path& path, std::uint64_t maxBytes, Absent absent)
{
    const auto cannotRead = [&](const std::string& why = "") {
        return std::runtime_error("cannot read " + path.string() + why);
    };
    // Opened without waiting: a pipe left where a file belongs would otherwise hold the
    // open until something writes to it. With nothing writing, it reads as empty.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (absent == Absent::Nothing && (errno == ENOENT || errno == ENOTDIR)) {
            return std::nullopt;
        }
        throw cannotRead();
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat about {};
    if (::fstat(fd, &about) != 0) {
        throw cannotRead();
    }
    if (absent == Absent::Nothing && !S_ISREG(about.st_mode)) {
        return std::nullopt;
    }
    // A folder opens, and reads as empty.
    if (S_ISDIR(about.st_mode)) {
        throw cannotRead(": it is a folder");
    }
    // Reads of a regular file never wait, whatever the flag says.
    if (!S_ISREG(about.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            throw cannotRead();
        }
    }
    const auto tooLarge = [&] { return cannotRead(": it is larger than " + std::to_string(maxBytes) + " bytes"); };
    // Reads into out from `at` to its end; false at the end of the file.
    std::string out;
    const auto readInto = [&](std::size_t at) {
        while (at < out.size()) {
            const ssize_t got = ::read(fd, out.data() + at, out.size() - at);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                throw cannotRead();
            }
            if (got == 0) {
                out.resize(at);
                return false;
            }
            at += static_cast<std::size_t>(got);
        }
        return true;
    };
    // One read of the size the file has: a font is megabytes, and a stream copy of it
    // costs as much as the rest of the start.
    bool more = true;
    if (S_ISREG(about.st_mode)) {
        const auto size = static_cast<std::uint64_t>(about.st_size);
        if (size > maxBytes) {
            throw tooLarge();
        }
        out.resize(static_cast<std::size_t>(size));
        more = readInto(0);
    }
    // Most files end where their size said, which a read into a small buffer tells:
    // growing the text by a chunk to find out would write and page in memory each time.
    if (more) {
        char probe[512];
        ssize_t got = 0;
        do {
            got = ::read(fd, probe, sizeof probe);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            throw cannotRead();
        }
        more = got > 0;
        out.append(probe, static_cast<std::size_t>(got));
    }
    // A file that grew meanwhile, or one whose size cannot be told, is read on, but
    // never much past the bound.
    constexpr std::size_t CHUNK = 65536;
    while (more && out.size() <= maxBytes) {
        const std::size_t at = out.size();
        out.resize(at + CHUNK);
        more = readInto(at);
    }
    if (out.size() > maxBytes) {
        throw tooLarge();
    }
    return out;
}

} // namespace

std::string Resources::ReadFile(const fs::path& path, std::uint64_t maxBytes)
{
    return *Read(path, maxBytes, Absent::Refused);
}

std::optional<std::string> Resources::ReadFileIfPresent(const fs::path& path, std::uint64_t maxBytes)
{
    return Read(path, maxBytes, Absent::Nothing);
}

Task<void> Resources::CopyPackagedFileAsync(std::string_view relativePath, const fs::path& target)
{
    fs::path file = Paths::PackagedDataPath() / fs::path(relativePath);
    return Async::Run([file, target] {
        auto read = ReadFileIfPresent(file);
        if (!read) {
            throw std::runtime_error("no packaged file " + file.string());
        }
        const std::string bytes = std::move(*read);
        // A copy that holds these bytes already is left as it is: writing it again
        // would cost a new file and a rename at every start. One larger is refused
        // unread.
        const auto holdsThem = [&] {
            try {
                return ReadFileIfPresent(target, bytes.size()) == bytes;
            } catch (const std::exception&) {
                return false;
            }
        };
        if (holdsThem()) {
            return;
        }
        AtomicFile::Write(target, bytes, AtomicFile::Flush::No);
    });
}
