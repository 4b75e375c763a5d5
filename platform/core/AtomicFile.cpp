#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Readers that list a folder (the push inbox) pass over names with this ending.
constexpr const char* TEMP_SUFFIX = ".tmp";

// Keeps errno for the message.
void Discard(const std::string& temp)
{
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

} // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, Flush flush)
{
    // A name of its own for each write: two writers of one file (two threads, or a
    // second game on the folder) must never write into each other's temporary.
    std::string temp = path.string() + ".XXXXXX" + TEMP_SUFFIX;
    int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(TEMP_SUFFIX)), O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot create", temp);
    }
    // As any other file the program writes, not the temporary's owner-only mode.
    ::fchmod(fd, 0644);
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            Discard(temp);
            Fail("cannot write", temp);
        }
        written += static_cast<std::size_t>(n);
    }
    if (flush == Flush::ToDisk && ::fsync(fd) != 0) {
        ::close(fd);
        Discard(temp);
        Fail("cannot flush", temp);
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Discard(temp);
        Fail("cannot replace", path);
    }
    if (flush == Flush::No) {
        return;
    }
    // Make the rename itself durable.
    auto dir = path.parent_path();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
