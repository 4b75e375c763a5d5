#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

// A file that whole lines are appended to from any thread, such as a kit's record of
// its calls. It follows its path when that changes (a new data folder), and says once
// in the log when it cannot be written; a line that cannot be written costs the caller
// nothing.
class LineFile {
public:
    // `what` names the lines in the warning ("Analytics events").
    LineFile(std::string what, std::function<std::filesystem::path()> path);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void Append(const std::string& line);

private:
    const std::string _what;
    const std::function<std::filesystem::path()> _path;
    std::mutex _mutex;
    std::FILE* _file = nullptr;
    std::filesystem::path _openPath;
    bool _warned = false;
};
