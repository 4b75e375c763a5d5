#include "platform/core/JsonLinesFile.h"

#include "platform/core/Log.h"

JsonLinesFile::JsonLinesFile(PathFunction path, std::string what) : _path(std::move(path)), _what(std::move(what)) {}

JsonLinesFile::~JsonLinesFile()
{
    if (_file) {
        std::fclose(_file);
    }
}

void JsonLinesFile::Append(const std::string& line)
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
            if (!_file && !_warned) {
                _warned = warn = true;
            }
        }
        if (_file) {
            std::fprintf(_file, "%s\n", line.c_str());
            std::fflush(_file);
        }
    }
    if (warn) {
        Log::Warning(_what + " cannot be written to " + path.string());
    }
}
