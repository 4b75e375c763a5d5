/*
 * Appends lines through a buffered stream kept open between calls, reopening it when the path
 * function gives a new path. The mutex covers the path check, the reopening and the write.
 */
#include "platform/core/LineFile.h"

#include "platform/core/Log.h"

LineFile::LineFile(std::string what, std::function<std::filesystem::path()> path)
    : _what(std::move(what))
    , _path(std::move(path))
{
}

LineFile::~LineFile()
{
    if (_file) {
        std::fclose(_file);
    }
}

void LineFile::Append(const std::string& line)
{
    bool warn = false;
    std::filesystem::path path;
    {
        std::lock_guard lock(_mutex);
        path = _path();
        if (_file && _openPath != path) {
            std::fclose(_file);
            _file = nullptr;
        }
        if (!_file) {
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            _file = std::fopen(path.c_str(), "a");
            _openPath = path;
            // True for the first failed open only, though later appends still try to open.
            warn = !_file && !_warned;
            _warned = _warned || warn;
        }
        if (_file) {
            std::fprintf(_file, "%s\n", line.c_str());
            // Hands the line to the system now, so a crash of the process does not lose it.
            std::fflush(_file);
        }
    }
    if (warn) {
        Log::Warning(_what + " cannot be written to " + path.string());
    }
}
