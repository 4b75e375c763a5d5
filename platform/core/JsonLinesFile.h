#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

// A log of one line per record, appended to a file that may move with the data
// folder. Callable from any thread. Each line reaches the file in one write, so a crash
// or another writer never leaves half of one. A file that cannot be opened is reported
// once through the warning and then skipped, so writers never fail for it.
class JsonLinesFile {
public:
    using PathFunction = std::function<std::filesystem::path()>;

    JsonLinesFile(PathFunction path, std::string what);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void Append(const std::string& line);

private:
    PathFunction _path;
    std::string _what;
    std::mutex _mutex;
    int _fd = -1;
    std::filesystem::path _openPath;
    bool _warned = false;
};
