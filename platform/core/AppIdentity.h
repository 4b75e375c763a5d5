#pragma once

#include <filesystem>
#include <string>

// What the program tells the platform about itself, so the platform names no product.
struct AppIdentity {
    // The program's name; an install keeps its assets under share/<name>/assets.
    std::string name;
    std::string version;
    // The player's data folder under the XDG data folder.
    std::string dataFolderName;
    // Before the name of every environment variable the platform reads ("APP_" "FONT").
    std::string environmentPrefix;
    // Where a run from the build tree finds its assets, and where an install puts them.
    std::filesystem::path buildAssetsDir;
    std::filesystem::path installAssetsDir;
};
