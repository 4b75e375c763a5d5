/*
 * Appends lines through a descriptor kept open between calls. Under the mutex, each append asks
 * for the path again and reopens the file when it has changed. A failed open is tried again on the
 * next append, but warned of only once.
 */
#include "platform/core/JsonLinesFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace {

int OpenForAppending(const std::filesystem::path& path)
{
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    int fd = ::open(path.c_str(), FLAGS, 0666);
    // The folder is made only when it lacks: looking for it first costs every open.
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        // An error here is ignored, as the second open then fails and tells the caller.
        std::filesystem::create_directories(path.parent_path(), ec);
        fd = ::open(path.c_str(), FLAGS, 0666);
    }
    return fd;
}

void WriteWhole(int fd, const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // write may take only part of the text, so the loop goes on from the first byte not yet
        // taken.
        const ssize_t wrote = ::write(fd, text.data() + at, text.size() - at);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        at += static_cast<std::size_t>(wrote);
    }
}

} // namespace

JsonLinesFile::JsonLinesFile(PathFunction path, std::string what) : _path(std::move(path)), _what(std::move(what)) {}

JsonLinesFile::~JsonLinesFile()
{
    if (_fd >= 0) {
        ::close(_fd);
    }
}

void JsonLinesFile::Append(const std::string& line)
{
    bool warn = false;
    std::filesystem::path path;
    {
        std::lock_guard lock(_mutex);
        path = _path();
        if (_fd >= 0 && _openPath.native() != path.native()) {
            ::close(_fd);
            _fd = -1;
        }
        if (_fd < 0) {
            _fd = OpenForAppending(path);
            _openPath = path;
            if (_fd < 0 && !_warned) {
                _warned = warn = true;
            }
        }
        if (_fd >= 0) {
            // The newline is joined on first, so that it is passed to write together with its
            // line.
            WriteWhole(_fd, line + '\n');
        }
    }
    // Logged after the mutex is released, since a log sink may append to this same file.
    if (warn) {
        Log::Warning(_what + " cannot be written to " + path.string());
    }
}
