#pragma once

#include <filesystem>

// A fresh temporary persistent data folder for one test, removed afterwards. The
// packaged folder stays the build's assets unless a test points it elsewhere.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
