/*
 * Builds a temporary tree of links to the packaged data and points the data path at it until
 * destruction, so edits replace links and not assets.
 */
#include "tests/support/PackagedOverlay.h"

#include <fstream>

#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace {

// Real folders down to the files, so single files can be added or taken away.
void Mirror(const fs::path& from, const fs::path& to, int depth)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        // Called with depth 3, this makes real folders for three levels below the root; a folder
        // deeper than that becomes a single link.
        if (entry.is_directory() && depth > 0) {
            Mirror(entry.path(), target, depth - 1);
        } else {
            fs::create_symlink(fs::canonical(entry.path()), target);
        }
    }
}

} // namespace

PackagedOverlay::PackagedOverlay() : _previous(Paths::PackagedDataPath())
{
    Mirror(_previous, _dir.Path(), 3);
    Paths::SetPackagedDataPath(_dir.Path());
}

PackagedOverlay::~PackagedOverlay() { Paths::SetPackagedDataPath(_previous); }

void PackagedOverlay::Write(const std::string& path, const std::string& json)
{
    const fs::path file = _dir.Path() / (path + ".json");
    fs::create_directories(file.parent_path());
    // The old link must go first, or the stream would follow it and overwrite the real asset.
    fs::remove(file);
    std::ofstream(file) << json;
}

void PackagedOverlay::Remove(const std::string& path) { fs::remove(_dir.Path() / (path + ".json")); }
