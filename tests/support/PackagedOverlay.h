#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

// The program's packaged data with templates of the test's own laid over it: a
// folder of links to the real assets, in which the test may add or take away
// single templates. It becomes the packaged data folder while it lives.
class PackagedOverlay {
public:
    PackagedOverlay();
    ~PackagedOverlay();
    PackagedOverlay(const PackagedOverlay&) = delete;
    PackagedOverlay& operator=(const PackagedOverlay&) = delete;

    // A template by path without extension ("Prefabs/Popup/PopupPauseView").
    void Write(const std::string& path, const std::string& json);
    void Remove(const std::string& path);
    // The overlaid folder, for a program started with it as its assets folder.
    const std::filesystem::path& Path() const { return _dir.Path(); }

private:
    TempDir _dir;
    std::filesystem::path _previous;
};
